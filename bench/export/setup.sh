# Shared by the export benchmarks: sourced with the script's arguments
# [BUILD_DIR] [RUNS]. Builds gk13-export and pelk-ledger in BUILD_DIR
# (default build/bench-export, a Release tree) and sets root, build, runs,
# export_bin, ledger and data (the folder of the generated stores); defines
# median (of numbers on standard input), measure (one run's cpu, wall and peak),
# make_store (a generated store, made once),
# col and ratio (medians over the rounds file $rounds).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/bench-export}
runs=${2:-5}
cd "$root"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target gk13-export pelk-ledger >/dev/null
export_bin=$build/tools/gk13-export/gk13-export
ledger=$build/tools/pelk-ledger/pelk-ledger
data=$build/bench-data
mkdir -p "$data"

# Generates store once (pelk-ledger create, then generate with the options
# given) and keeps it; a run cut short leaves only its .tmp, made again.
make_store() {
  local store=$1
  shift
  if [ ! -f "$store" ]; then
    rm -f "$store.tmp"
    "$ledger" --store "$store.tmp" create >/dev/null
    "$ledger" --store "$store.tmp" generate "$@" >/dev/null
    mv "$store.tmp" "$store"
  fi
}

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# Runs a command once, its output thrown away; prints "cpu_seconds wall_seconds
# peak_kb" (the last line of time's report: a failing status adds one before it).
measure() {
  /usr/bin/time -f "%U %S %e %M" -o "$data/time.txt" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$data/time.txt" | awk '{ printf "%.2f %s %s\n", $1 + $2, $3, $4 }'
}

# Over the rounds file "$rounds", one line a round: the median of column C,
# and the median of the paired ratios column A / column B.
col() { awk -v c="$1" '{ print $c }' "$rounds" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ printf "%.4f\n", $a / $b }' "$rounds" | median; }
