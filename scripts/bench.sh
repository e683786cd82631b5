#!/usr/bin/env bash
# Builds the benchmarks and runs them beside the numpy script they are compared with, in the
# same run. Needs Debian's python3-numpy and python3-matplotlib for that script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh python3-numpy python3-matplotlib
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target model_bench
peer=${VELTRANE_PEER:-../shared/bench/numpy_peer.py}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== Energy table, 1,000,001 rows =="
build/bench/model_bench --benchmark_filter='largest:1' --benchmark_min_time=1
if [ -f "$peer" ]; then
  for shape in 1 2; do
    for repulsion in 1 2; do
      printf 'numpy, shape %s, repulsion %s: ' "$shape" "$repulsion"
      /usr/bin/python3 "$peer" 1000001 table /dev/null "$shape" "$repulsion" 2>&1
    done
  done
fi
