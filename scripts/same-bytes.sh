#!/bin/bash
# Compares what two builds of the command-line tools write for the same ledgers:
# the three files, the printed report and the exit status of every edition on
# the demo store (each data set, including the refused past-results one), on a
# generated store of COUNT assets, and one --all run. A change meant to keep
# every byte runs this against a build of the commit before it.
#
#   scripts/same-bytes.sh OLD_BUILD_DIR NEW_BUILD_DIR [COUNT]
#
# The stores are made once with OLD's pelk-ledger, so both sides read the same
# file. Exit status 0 when everything matches, 1 with the differing paths.
set -uo pipefail
old=$(cd "${1:?old build dir}" && pwd) || exit 2
new=$(cd "${2:?new build dir}" && pwd) || exit 2
count=${3:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ledger=$old/tools/pelk-ledger/pelk-ledger
"$ledger" --store "$work/demo.db" demo >/dev/null || exit 2
"$ledger" --store "$work/big.db" create >/dev/null || exit 2
"$ledger" --store "$work/big.db" generate --data GEN --no 1 --count "$count" --seed 7 >/dev/null || exit 2

# run SIDE NAME ARGS...: one export into $work/SIDE/NAME with its report.
run() {
    local side=$1 name=$2 bin
    shift 2
    bin=${!side}/tools/gk13-export/gk13-export
    mkdir -p "$work/$side/$name"
    (cd "$work/$side/$name" && "$bin" --no-progress "$@" >report.txt 2>&1; echo "exit $?" >>report.txt)
    # Paths in the report name the side's own folder.
    sed -i "s|$work/$side|WORK|g" "$work/$side/$name/report.txt"
}

for side in old new; do
    for edition in Alder Birch Cedar; do
        for no in 1 2 3; do
            run $side "demo-$edition-$no" --store "$work/demo.db" --edition $edition --data $no --out assets.csv
        done
        run $side "big-$edition" --store "$work/big.db" --edition $edition --data 1 --out assets.csv
        run $side "check-$edition" --store "$work/demo.db" --edition $edition --data 2 --check
    done
    run $side all --store "$work/demo.db" --all --out-dir out --jobs 2
done

if diff -r "$work/old" "$work/new" >"$work/diff.txt"; then
    echo "same bytes: $(find "$work/old" -type f | wc -l) files of $count generated assets and the demo store"
    exit 0
fi
cat "$work/diff.txt"
exit 1
