#!/bin/bash
# Verification benchmark: gk13-verify on the asset data file of 1,000,000
# assets against gk13-export writing that file, and gk13-verify's memory on
# two files of about 1 GB: the same rows three times over (three times the
# codes, each repeated), and one line of 1 GB without a line end.
#
#   bench/export/verify_run.sh [BUILD_DIR] [RUNS]     (default build/bench-export, 5)
#
# Every figure is whole-process CPU time (user + system) and peak memory,
# from /usr/bin/time. Export and verification run in turn and each ratio is
# taken pair by pair within one round, so that a drifting machine speed
# touches both sides alike; the medians of RUNS rounds are printed, wall times
# beside them. Targets: verify 1M / export 1M at most 1.0; peak memory of
# every verification under 32 MB.
#
# The store is generated once (pelk-ledger generate, seed 1) into
# BUILD_DIR/bench-data, as bench/export/run.sh does, and reused; the 1 GB
# files are made there on the first run (about 2 GB of disk).
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" "$@"
cmake --build "$build" --target gk13-verify >/dev/null
verify_bin=$build/tools/gk13-verify/gk13-verify
mkdir -p "$data/out-verify"

store=$data/assets-1000000.db
make_store "$store" --data BENCH --no 1 --count 1000000 --seed 1
file=$data/out-verify/assets.csv

export_1m() { measure "$export_bin" --store "$store" --data 1 --out "$file" --no-progress; }
verify_1m() { measure "$verify_bin" "$file"; }

export_1m >/dev/null
if [ ! -f "$data/verify-1g-rows.csv" ]; then
  { head -n 7 "$file"; for _ in 1 2 3; do tail -n +8 "$file"; done; } >"$data/verify-1g-rows.csv"
  head -c 1000000000 /dev/zero | tr '\0' 'x' >"$data/verify-1g-line.csv"
fi

rounds=$data/verify-rounds.txt
: >"$rounds"
# One unmeasured round first, so that every measured run finds the files in the page cache.
verify_1m >/dev/null; export_1m >/dev/null
for i in $(seq "$runs"); do
  e=$(export_1m); v=$(verify_1m)
  echo "$e $v" >>"$rounds"
  set -- $e $v
  echo "round $i: cpu s export 1M $1, verify 1M $4 (wall $2, $5)"
done
big_rows=$(measure "$verify_bin" "$data/verify-1g-rows.csv")
big_line=$(measure "$verify_bin" "$data/verify-1g-line.csv")

# Columns of a round: export cpu wall peak, verify cpu wall peak.
echo "median cpu s: export 1M $(col 1), verify 1M $(col 4)"
echo "median wall s: export 1M $(col 2), verify 1M $(col 5)"
echo "verify 1M / export 1M, cpu (median of paired ratios): $(ratio 4 1)   target <= 1.0"
echo "verify 1M / export 1M, wall (median of paired ratios): $(ratio 5 2)"
peak=$(awk '{ print $6 }' "$rounds" | sort -n | tail -1)
set -- $big_rows $big_line
awk -v p="$peak" -v r="$3" -v l="$6" -v rc="$1" -v lc="$4" 'BEGIN {
  printf "peak memory: verify 1M %.1f MB (largest of the rounds), 1 GB of rows %.1f MB (%.1f s cpu), 1 GB line %.1f MB (%.1f s cpu)   target < 32\n",
         p / 1024, r / 1024, rc, l / 1024, lc }'
