# Shared by the export benchmarks: sourced with the script's arguments
# [BUILD_DIR] [RUNS]. Builds gk13-export and pelk-ledger in BUILD_DIR
# (default build/bench-export, a Release tree) and sets root, build, runs,
# export_bin, ledger and data (the folder of the generated stores); defines
# median (of numbers on standard input).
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

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
