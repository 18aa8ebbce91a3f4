#!/bin/bash
# Office-run scaling benchmark: gk13-export --all --check --jobs 2 on stores of
# 1,000 and 8,000 companies of 5 assets each. A run must grow with its work:
# user CPU for 8,000 companies at most 10 times that for 1,000 (linear is 8),
# peak memory for 8,000 at most 1.5 times that for 1,000 (flat in the number
# of companies).
#
#   bench/export/all_scale_run.sh [BUILD_DIR] [RUNS]     (default build/bench-export, 5)
#
# The two commands run in turn in each round and the ratios are taken pair by
# pair within a round; the medians of RUNS rounds are printed. The stores are
# generated once into BUILD_DIR/bench-data and reused.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" "$@"

for n in 1000 8000; do
  make_store "$data/companies-$n.db" --data C --no 1 --count 5 --datasets "$n" --seed 1
done

# Prints "user_seconds peak_kb" of one --all --check run.
check_all() {
  /usr/bin/time -f "%U %M" -o "$data/time.txt" "$export_bin" --store "$data/companies-$1.db" --all --check \
    --jobs 2 --no-progress >/dev/null 2>&1 || true
  tail -n 1 "$data/time.txt"
}

rounds=$data/scale-rounds.txt
: >"$rounds"
check_all 1000 >/dev/null; check_all 8000 >/dev/null  # unmeasured: the stores into the page cache
for i in $(seq "$runs"); do
  small=$(check_all 1000); large=$(check_all 8000)
  echo "$small $large" >>"$rounds"
  echo "round $i: user s 1,000 companies $(echo "$small" | cut -d' ' -f1), 8,000 companies $(echo "$large" | cut -d' ' -f1)"
done
echo "median user s: 1,000 companies $(col 1), 8,000 companies $(col 3)"
echo "median peak MB: 1,000 companies $(col 2 | awk '{ printf "%.1f", $1 / 1024 }'), 8,000 companies $(col 4 | awk '{ printf "%.1f", $1 / 1024 }')"
echo "8,000 / 1,000 user CPU (median of paired ratios): $(ratio 3 1)   target <= 10"
echo "8,000 / 1,000 peak memory (median of paired ratios): $(ratio 4 2)   target <= 1.5"
