#!/bin/bash
# Office-window benchmark: the export of every company from the Windows
# program's office window against gk13-export --all --out-dir on the same
# store, both under Wine, in turn within each round (paired). Target: the
# window's export takes at most 1.2 times the wall time of the command.
#
#   bench/app/office_run.sh [WINDOWS_BUILD_DIR] [RUNS] [COMPANIES] [ASSETS]
#       (default build/windows, 5 rounds, 200 companies of 2,500 assets)
#
# The window is driven without a person: the program is started with /office,
# xdotool chooses the root and presses 出力 (Alt+E), and tests/app/office_probe,
# started before the key, watches the summary line until the run's result is
# there. The window's time
# runs from the key to that line; the command's is its whole run (start,
# listing and all). Both trees are compared byte for byte after each round.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
runs=${2:-5} companies=${3:-200} assets=${4:-2500}
. "$root/scripts/drive-dialog.sh"

program=$build/app/PelkAlder17ToGk13.exe
export_tool=$build/tools/gk13-export/gk13-export.exe
probe=$build/tests/app/office_probe.exe
for f in "$program" "$export_tool" "$probe"; do
  [ -f "$f" ] || { echo "office_run: $f is not built (cmake --build --preset windows)" >&2; exit 1; }
done
# The store is made by the native ledger tool (the same file on both sides).
native=$root/build/linux
cmake --build "$native" --target pelk-ledger >/dev/null
ledger=$native/tools/pelk-ledger/pelk-ledger

data=$build/bench-office
mkdir -p "$data"
store=$data/office-$companies-$assets.db
if [ ! -f "$store" ]; then
  rm -f "$store.tmp"
  "$ledger" --store "$store.tmp" create >/dev/null
  "$ledger" --store "$store.tmp" generate --data C --no 1 --count "$assets" --datasets "$companies" --seed 1 >/dev/null
  mv "$store.tmp" "$store"
fi

prefix=$data/wineprefix
W=("$root/scripts/wine-run" --prefix "$prefix")
"${W[@]}" --prepare
DISPLAY=$("${W[@]}" --display)
export DISPLAY
trap '"${W[@]}" --shutdown' EXIT
windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
export PELK_LEDGER_STORE=$(windows_path "$store")
probe() { "${W[@]}" "$probe" "$1" </dev/null 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r'; }
now() { date +%s.%N; }

# One export from the window into $1; prints its seconds.
window_export() {
  local runner office started line ended
  "${W[@]}" "$program" /office </dev/null >/dev/null 2>&1 &
  runner=$!
  office=$(gk_window '^減価償却 - 一括出力$')
  [ -n "$office" ] || { echo "office_run: the office window did not appear" >&2; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$office" key alt+o ctrl+a
  xdotool type --delay 5 "$(windows_path "$1")"
  xdotool windowfocus --sync "$office"
  # The probe waits inside one process from before the key: a process per
  # look would take the processors the export runs on.
  # (Wine hands the program its arguments in the ANSI code page.)
  "${W[@]}" "$probe" wait 出力結果 120 </dev/null >"$data/summary.txt" 2>/dev/null &
  local waiter=$!
  sleep 1
  started=$(now)
  xdotool key alt+e
  wait "$waiter" || true
  ended=$(now)
  line=$(iconv -f CP932 -t UTF-8 "$data/summary.txt" | tr -d '\r')
  case "$line" in 出力結果*) ;; *) echo "office_run: the export did not end: $line" >&2; exit 1 ;; esac
  xdotool windowfocus --sync "$office" key Escape
  gk_wait_end "$runner" || { echo "office_run: the program did not end" >&2; exit 1; }
  echo "$started $ended" | awk '{ printf "%.2f\n", $2 - $1 }'
}

# One gk13-export --all into $1; prints its seconds.
command_export() {
  local started ended
  started=$(now)
  "${W[@]}" "$export_tool" --all --out-dir "$(windows_path "$1")" --no-progress </dev/null >/dev/null 2>&1 || true
  ended=$(now)
  echo "$started $ended" | awk '{ printf "%.2f\n", $2 - $1 }'
}

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
rounds=$data/rounds.txt
: >"$rounds"
for i in $(seq "$runs"); do
  rm -rf "$data/by-window" "$data/by-command"
  if (( i % 2 )); then
    w=$(window_export "$data/by-window"); c=$(command_export "$data/by-command")
  else
    c=$(command_export "$data/by-command"); w=$(window_export "$data/by-window")
  fi
  diff -r "$data/by-window" "$data/by-command" >/dev/null \
    || { echo "office_run: the window's files differ from gk13-export --all's" >&2; exit 1; }
  echo "$w $c" >>"$rounds"
  echo "round $i: window ${w} s, gk13-export --all ${c} s (trees identical)"
done
echo "median wall s: window $(awk '{ print $1 }' "$rounds" | median), gk13-export --all $(awk '{ print $2 }' "$rounds" | median)"
echo "window / command wall (median of paired ratios): $(awk '{ printf "%.4f\n", $1 / $2 }' "$rounds" | median)   target <= 1.2"
