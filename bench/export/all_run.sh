#!/bin/bash
# Year-end benchmark: gk13-export --all on an office's store of 200 companies
# of 2,500 assets each (500,000 assets), with two jobs and with one, against
# one export of a single data set of 500,000 assets.
#
#   bench/export/all_run.sh [BUILD_DIR] [RUNS]     (default build/bench-export, 5)
#
# Every figure is whole-process wall time and peak memory (from /usr/bin/time):
# --jobs is about wall time. The three commands run in turn in each round and
# each ratio is taken pair by pair within a round, so that a drifting machine
# speed touches both sides of a ratio alike; the medians of RUNS rounds are
# printed. Targets: --all --jobs 2 / --all --jobs 1 at most 0.6; --all --jobs 1
# / one data set of 500,000 assets at most 1.1; peak memory under 64 MB per job.
#
# The stores are generated once (pelk-ledger generate) into BUILD_DIR/bench-data
# and reused. Needs cmake, ninja, g++ and /usr/bin/time (and npm on the first
# configure, for the SQLite amalgamation).
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" "$@"
mkdir -p "$data/out-single"

make_store "$data/office-200x2500.db" --data C --no 1 --count 2500 --datasets 200 --seed 1
make_store "$data/single-500000.db" --data ONE --no 1 --count 500000 --seed 1

# Runs a command once, its output thrown away; prints "wall_seconds peak_kb".
measure_wall() {
  /usr/bin/time -f "%e %M" -o "$data/time.txt" "$@" >/dev/null 2>&1 || true
  cat "$data/time.txt"
}
all_jobs() { rm -rf "$data/out-all"; measure_wall "$export_bin" --store "$data/office-200x2500.db" --all --out-dir "$data/out-all" --jobs "$1" --no-progress; }
single() { measure_wall "$export_bin" --store "$data/single-500000.db" --data 1 --out "$data/out-single/assets.csv" --no-progress; }

rounds=$data/all-rounds.txt
: >"$rounds"
# One unmeasured round first, so that every measured run finds the stores in the page cache.
all_jobs 2 >/dev/null; all_jobs 1 >/dev/null; single >/dev/null
for i in $(seq "$runs"); do
  two=$(all_jobs 2); one=$(all_jobs 1); s=$(single)
  echo "$two $one $s" >>"$rounds"
  set -- $two $one $s
  echo "round $i: wall s --all --jobs 2 $1, --all --jobs 1 $3, one data set $5"
done

# Columns of a round: jobs 2 wall peak, jobs 1 wall peak, single wall peak.
largest() { awk -v c="$1" '{ print $c }' "$rounds" | sort -n | tail -1; }
echo "median wall s: --all --jobs 2 $(col 1), --all --jobs 1 $(col 3), one data set of 500,000 $(col 5)"
echo "--all --jobs 2 / --all --jobs 1 (median of paired ratios): $(ratio 1 3)   target <= 0.6"
echo "--all --jobs 1 / one data set (median of paired ratios): $(ratio 3 5)   target <= 1.1"
awk -v two="$(largest 2)" -v one="$(largest 4)" -v s="$(largest 6)" 'BEGIN {
  printf "peak memory (largest of the rounds): --jobs 2 %.1f MB (%.1f MB a job), --jobs 1 %.1f MB, one data set %.1f MB   target < 64 a job\n",
         two / 1024, two / 2048, one / 1024, s / 1024 }'
