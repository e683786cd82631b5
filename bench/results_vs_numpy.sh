#!/usr/bin/env bash
# Runs the results benchmark beside the numpy script it is compared with, in the same run:
# exporting 1,000,001 rows as CSV and saving a 400-dpi PNG of a 1,000,001-row plot. Expects a
# configured build/ (scripts/build.sh) and Debian's python3-numpy and python3-matplotlib.
set -euo pipefail
cd "$(dirname "$0")/.."
peer=${VELTRANE_PEER:-../shared/bench/numpy_peer.py}
flock /tmp/veltrane-build.lock cmake --build build --target results_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== Veltrane =="
build/bench/results_bench --benchmark_filter='export_csv|figure_png' --benchmark_min_time=2
echo "== numpy.savetxt and matplotlib =="
for what in csv png; do
  printf '%s: ' "$what"
  /usr/bin/python3 "$peer" 1000001 "$what" "$out/peer.$what" 2>&1
done
