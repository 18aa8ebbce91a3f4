#!/bin/bash
# Mend benchmark: gk13-verify --mend on the asset data file of 1,000,000
# assets after a spreadsheet's save, against gk13-verify checking the
# export's own file.
#
#   bench/export/mend_run.sh [BUILD_DIR] [RUNS]     (default build/bench-export, 5)
#
# The saved file is made from the export by awk as a spreadsheet saves it:
# LF line ends, the six header lines padded to 143 fields, the column-name
# line's last empty field dropped, and in every row the asset-type code
# without its zero and numbers with decimals shortened (1.00 to 1, 100.00 to
# 100), so that the mend rewrites every line and many fields (asset codes
# keep their zeros: restoring them needs the ledger, which is another
# measure). Every figure is whole-process CPU time (user + system) and peak
# memory from /usr/bin/time; check and mend run in turn and each ratio is
# taken pair by pair within one round; the medians of RUNS rounds are
# printed, wall times beside them. Targets: mend / check at most 1.5; peak
# memory of the mend under 32 MB (flat in the file's size).
#
# The store is generated once (pelk-ledger generate, seed 1) into
# BUILD_DIR/bench-data, as bench/export/verify_run.sh does, and reused.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" "$@"
cmake --build "$build" --target gk13-verify >/dev/null
verify_bin=$build/tools/gk13-verify/gk13-verify
mkdir -p "$data/out-mend"

store=$data/assets-1000000.db
make_store "$store" --data BENCH --no 1 --count 1000000 --seed 1
file=$data/out-mend/assets.csv
saved=$data/out-mend/saved.csv
mended=$data/out-mend/mended.csv
if [ ! -f "$file" ]; then
  "$export_bin" --store "$store" --data 1 --out "$file" --no-progress >/dev/null || true
fi
LC_ALL=C awk 'BEGIN { FS = OFS = "," }
  { sub(/\r$/, "") }
  NR <= 6 { pad = ""; for (i = 0; i < 142; ++i) pad = pad ","; print $0 pad; next }
  NR == 7 { sub(/,$/, ""); print; next }
  { sub(/^0/, "", $3); for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+\.0+$/) sub(/\.0+$/, "", $i); print }' \
  "$file" >"$saved"

check_1m() { measure "$verify_bin" "$file"; }
mend_1m() { measure "$verify_bin" "$saved" --mend "$mended"; }

# The mend must give the export's file back, byte for byte.
"$verify_bin" "$saved" --mend "$mended" >/dev/null
cmp -s "$mended" "$file" || { echo "the mended file differs from the export's" >&2; exit 1; }

rounds=$data/mend-rounds.txt
: >"$rounds"
# One unmeasured round first, so that every measured run finds the files in the page cache.
check_1m >/dev/null; mend_1m >/dev/null
for i in $(seq "$runs"); do
  c=$(check_1m); m=$(mend_1m)
  echo "$c $m" >>"$rounds"
  set -- $c $m
  echo "round $i: cpu s check 1M $1, mend 1M $4 (wall $2, $5)"
done

# Columns of a round: check cpu wall peak, mend cpu wall peak.
echo "median cpu s: check 1M $(col 1), mend 1M $(col 4)"
echo "median wall s: check 1M $(col 2), mend 1M $(col 5)"
echo "mend 1M / check 1M, cpu (median of paired ratios): $(ratio 4 1)   target <= 1.5"
echo "mend 1M / check 1M, wall (median of paired ratios): $(ratio 5 2)"
peak=$(awk '{ print $6 }' "$rounds" | sort -n | tail -1)
echo "peak memory of the mend: $(awk -v p="$peak" 'BEGIN { printf "%.1f", p / 1024 }') MB (largest of the rounds)   target < 32"
