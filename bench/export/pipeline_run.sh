#!/bin/bash
# Pipelined-export benchmark: gk13-export on the generated data set of
# 1,000,000 assets against its floor, the ledger walk alone
# (bench_ledger_walk --count 1000000 --runs 1 on the same store), and against
# the SQLite shell dumping the asset table as CSV.
#
#   bench/export/pipeline_run.sh [BUILD_DIR] [RUNS] [BASE_REF]
#                                (default build/bench-export, 5, e5c4e05)
#
# Figures are wall times of whole processes (/usr/bin/time), since a pipeline
# trades processor time for elapsed time. The three commands (and BASE_REF's
# export, for reference) run in turn in each round and each ratio is taken
# pair by pair within a round; the medians of RUNS rounds are printed, with
# the load average before and after, as a shared machine moves every wall
# time. Targets: export / walk at most 1.2,
# export / dump at most 0.6, peak memory of the export under 64 MB.
#
# The output is compared byte for byte (cmp) with that of BASE_REF's
# gk13-export, the last commit whose export converts and writes every row on
# the walk's thread; it is built from `git archive BASE_REF` in
# BUILD_DIR/base, unless GK_BASE_EXPORT names such a program built already.
# Needs what setup.sh needs, and git.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" "$@"
base_ref=${3:-e5c4e05}
cmake --build "$build" --target bench_ledger_walk >/dev/null
walk_bin=$build/bench/binding/bench_ledger_walk

base=$build/base
if [ -n "${GK_BASE_EXPORT:-}" ]; then
  base_bin=$GK_BASE_EXPORT
elif [ ! -x "$base/build/tools/gk13-export/gk13-export" ] || [ "$(cat "$base/ref" 2>/dev/null)" != "$base_ref" ]; then
  rm -rf "$base"
  mkdir -p "$base/src"
  git -C "$root" archive "$base_ref" | tar -x -C "$base/src"
  cmake -S "$base/src" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_SANITIZE=OFF >/dev/null
  cmake --build "$base/build" --target gk13-export >/dev/null
  echo "$base_ref" >"$base/ref"
fi
base_bin=${base_bin:-$base/build/tools/gk13-export/gk13-export}

store=$data/assets-1000000.db
make_store "$store" --data BENCH --no 1 --count 1000000 --seed 1
mkdir -p "$data/out-pipeline" "$data/out-base"

export_1m() { measure "$export_bin" --store "$store" --data 1 --out "$data/out-pipeline/assets.csv" --no-progress; }
walk_1m() { measure "$walk_bin" --count 1000000 --runs 1 --store "$store"; }
dump_1m() { measure sh -c "sqlite3 -csv '$store' 'SELECT * FROM assets' > '$data/dump.csv'"; }
base_1m() { measure "$base_bin" --store "$store" --data 1 --out "$data/out-base/assets.csv" --no-progress; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# The same bytes as the single-threaded export (the asset-type file is dated
# by the day of the run, so both are written now).
"$base_bin" --store "$store" --data 1 --out "$data/out-base/assets.csv" --no-progress >/dev/null 2>&1 || true
export_1m >/dev/null
for f in assets.csv syurui.SSC; do
  if cmp "$data/out-base/$f" "$data/out-pipeline/$f"; then
    echo "cmp $f: the same bytes as $base_ref's export ($(stat -c %s "$data/out-pipeline/$f") bytes)"
  else
    echo "cmp $f: DIFFERS from $base_ref's export"
  fi
done
# One unmeasured round first, so that every measured run finds the store in the page cache.
walk_1m >/dev/null; dump_1m >/dev/null

rounds=$data/pipeline-rounds.txt
: >"$rounds"
for i in $(seq "$runs"); do
  e=$(export_1m); w=$(walk_1m); d=$(dump_1m); b=$(base_1m)
  echo "$e $w $d $b" >>"$rounds"
  set -- $e $w $d $b
  echo "round $i: wall s export $2, walk $5, dump $8, $base_ref's export ${11} (cpu $1, $4, $7, ${10})"
done

# Columns of a round: cpu wall peak of the export, the walk, the dump, BASE_REF's export.
echo "median wall s: export $(col 2), walk $(col 5), dump $(col 8), $base_ref's export $(col 11)"
echo "median cpu s: export $(col 1), walk $(col 4), dump $(col 7), $base_ref's export $(col 10)"
echo "export / walk, wall (median of paired ratios): $(ratio 2 5)   target <= 1.2"
echo "export / dump, wall (median of paired ratios): $(ratio 2 8)   target <= 0.6"
echo "$base_ref's export / walk, wall (median of paired ratios): $(ratio 11 5)"
peak=$(awk '{ print $3 }' "$rounds" | sort -n | tail -1)
awk -v p="$peak" 'BEGIN { printf "peak memory of the export (largest of the rounds): %.1f MB   target < 64\n", p / 1024 }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
