#!/bin/bash
# Peak memory of `pelk-ledger import` against the size of the file it reads:
# an import file of COUNT assets (default 300,000, about 14 MB) is made once
# with awk, then imported into a fresh store of one data set, RUNS times.
#
#   bench/binding/import_run.sh [PELK_LEDGER] [COUNT] [RUNS]
#       (default build/linux/tools/pelk-ledger/pelk-ledger, 300000, 3)
#
# Prints the file's size, each run's wall time and peak resident memory (from
# /usr/bin/time), and the peak over the file size.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ledger=${1:-$root/build/linux/tools/pelk-ledger/pelk-ledger}
count=${2:-300000}
runs=${3:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

awk -v n="$count" 'BEGIN {
  print "asset_no,code,name,acquisition_date,acquisition_cost,method,useful_life,closing_book_value"
  for (i = 1; i <= n; ++i)
    printf "%d,A%06d,machine %d,2020%02d%02d,%d.5,%d,%d,%d\n", i, i, i % 997, 1 + i % 12, 1 + i % 28,
           100000 + i % 50000, 1 + i % 8, 2 + i % 30, 50000 + i % 40000
}' > "$data/assets.csv"
size=$(stat -c %s "$data/assets.csv")
echo "import file: $count assets, $size bytes"
for ((r = 1; r <= runs; ++r)); do
  rm -f "$data/ledger.db"
  "$ledger" --store "$data/ledger.db" create >/dev/null
  "$ledger" --store "$data/ledger.db" dataset --id BENCH --no 1 --name bench --start 20240401 --end 20250331
  /usr/bin/time -f "%e %M" -o "$data/time.txt" \
    "$ledger" --store "$data/ledger.db" import --data BENCH --assets "$data/assets.csv"
  read -r wall peak < "$data/time.txt"
  awk -v w="$wall" -v p="$peak" -v s="$size" \
    'BEGIN { printf "run: %s s, peak %d KB (%.1f x the file)\n", w, p, p * 1024 / s }'
done
