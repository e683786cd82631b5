#!/usr/bin/env bash
# Builds the benchmarks and runs each beside the numpy script it is compared with, in the same
# run: the energy table of 1,000,001 rows, its CSV export and a 400-dpi PNG of its plot; and,
# on its own, the time from RUN to the drawn graph window for that table. Needs Debian's
# python3-numpy and python3-matplotlib for that script, and installs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh python3-numpy python3-matplotlib
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --target model_bench results_bench
peer=${VELTRANE_PEER:-../shared/bench/numpy_peer.py}
if [ ! -f "$peer" ]; then
  echo "numpy script not found at $peer (set VELTRANE_PEER); running Veltrane's side only" >&2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== Energy table, 1,000,001 rows: Veltrane =="
build/bench/model_bench --benchmark_filter='largest:1' --benchmark_min_time=1
if [ -f "$peer" ]; then
  echo "== Energy table, 1,000,001 rows: numpy (shape 1 sphere, 2 cylinder; repulsion 1 electrostatic, 2 steric) =="
  for shape in 1 2; do
    for repulsion in 1 2; do
      printf 'shape %s, repulsion %s: ' "$shape" "$repulsion"
      /usr/bin/python3 "$peer" 1000001 table /dev/null "$shape" "$repulsion" 2>&1
    done
  done
fi

echo "== RUN to the drawn graph window, 1,000,001 rows: Veltrane =="
QT_QPA_PLATFORM=offscreen build/bench/results_bench --benchmark_filter='run_to_drawn_graph_window' \
  --benchmark_min_time=2

echo "== CSV export and 400-dpi PNG, 1,000,001 rows: Veltrane (figure_png is the whole of Save Fig) =="
QT_QPA_PLATFORM=offscreen build/bench/results_bench \
  --benchmark_filter='export_csv|figure_png|plot_setup|figure_render|figure_encode' \
  --benchmark_min_time=2
if [ -f "$peer" ]; then
  echo "== CSV export and 400-dpi PNG, 1,000,001 rows: numpy.savetxt and matplotlib =="
  for what in csv png; do
    printf '%s: ' "$what"
    /usr/bin/python3 "$peer" 1000001 "$what" "$out/peer.$what" 2>&1
  done
fi
