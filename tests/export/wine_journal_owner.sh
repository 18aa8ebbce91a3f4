#!/bin/bash
# gk13-export.exe under Wine in a folder where another user's export was
# killed: its journal (in the lock file, that user's own) is neither obeyed
# nor rewritten, the run is refused naming the lock file, and nothing in the
# folder changes. Then the same journal as this user's own is obeyed: the
# earlier file moved aside comes back before the new export goes in.
# Needs root, to give the lock file to another user; skipped (77) otherwise.
#   wine_journal_owner.sh WINE_RUN... -- GK13_EXPORT.exe PELK_LEDGER.exe WORK_DIR
set -u
cmd=()
while [ "$1" != -- ]; do cmd+=("$1"); shift; done
shift
export_exe=$1 ledger=$2 work=$3
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to give a file to another user"; exit 77; }
rm -rf "$work" && mkdir -p "$work/out"
win() { local p=${1//\//\\}; echo "Z:$p"; }
export PELK_LEDGER_STORE=$(win "$work/ledger.db") GK13_LANGUAGE=en
"${cmd[@]}" "$ledger" demo >/dev/null 2>&1 || { echo "FAIL: no demo store"; exit 1; }
run() { "${cmd[@]}" "$export_exe" --no-progress --data 1 --out "$(win "$work/out/assets.csv")" >"$work/run.txt" 2>&1; }
run || { echo "FAIL: the first export failed"; cat "$work/run.txt"; exit 1; }
cp "$work/out/assets.csv" "$work/earlier.csv"

# As a killed run leaves the folder: the earlier file aside, the journal naming it.
mv "$work/out/assets.csv" "$work/out/~gk13x-0000000a.old"
printf '~gk13 journal\nT ~gk13d-0000000c.tmp\nM ~gk13d-0000000c.tmp ~gk13x-0000000a.old assets.csv -\n' >"$work/out/~gk13.lock"
chown 54321:54321 "$work/out/~gk13.lock"
before=$(cd "$work/out" && ls -A && md5sum ./*)
run; code=$?
[ $code = 2 ] || { echo "FAIL: another user's journal: exit $code"; cat "$work/run.txt"; exit 1; }
tr -d '\r' <"$work/run.txt" | grep -q "is another user's, left by an export that did not end" ||
  { echo "FAIL: the refusal does not say whose the lock is"; cat "$work/run.txt"; exit 1; }
[ "$before" = "$(cd "$work/out" && ls -A && md5sum ./*)" ] || { echo "FAIL: the folder changed"; exit 1; }

chown 0:0 "$work/out/~gk13.lock"
run || { echo "FAIL: this user's own journal: the export failed"; cat "$work/run.txt"; exit 1; }
[ ! -e "$work/out/~gk13.lock" ] && [ ! -e "$work/out/~gk13x-0000000a.old" ] || { echo "FAIL: the journal was not settled"; exit 1; }
cmp -s "$work/earlier.csv" "$work/out/assets.csv" || { echo "FAIL: the new export differs from the same data set's earlier one"; exit 1; }
echo PASS
