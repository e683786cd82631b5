#!/usr/bin/env bash
# Builds the benchmarks and runs Veltrane beside a skilled numpy user (bench/compare.py, with
# the peers of bench/numpy_skilled.py), every row in one run: each peer is checked against
# Veltrane first (values to 1e-14, CSV files byte for byte, the sweep's characteristics) and
# timed only where it agrees; then both sides of each row are timed in turn and the medians
# and their ratio printed: the table of 1,000,001 rows as a CSV file for 14 cases (whole
# processes), the same tables in process, energies at 1,000,001 separations, the sweep of
# 10,000 sets with characteristics (in process and whole processes, beside the 2-D numpy sweep
# and the numpy loop of bench/numpy_sweep.py) and repulsion=both. The numpy side runs with the
# warm allocator of a notebook (the GLIBC_TUNABLES below); veltrane-table runs as a user runs
# it. Then, with "all", Veltrane's own benchmarks: the characteristics of a pass, RUN to the
# drawn graph window, the CSV export and the 400-dpi PNG, a step of an Explore slider, the
# sweep on every core, and the Python module's table beside the C++ one. Needs Debian's
# python3-numpy and python3-matplotlib, and installs them.
#
# usage: bench.sh [all|compare]   ("compare": the comparison with numpy only)
# VELTRANE_RUNS (5): runs of each side, in turn, after a warm-up, of which the median is taken.
# VELTRANE_PEER (../shared/bench/numpy_peer.py): the numpy script written from the README
# alone, timed for reference beside veltrane-table where it is found.
# VELTRANE_BUILT=1: build/ holds the benchmarks already; nothing is installed or built.
set -euo pipefail
part=${1:-all}
cd "$(dirname "$0")/.."
if [ -z "${VELTRANE_BUILT:-}" ]; then
  bash scripts/setup.sh python3-numpy python3-matplotlib
  cmake --preset release > /dev/null
  cmake --build build --target model_bench first_table characteristics_bench results_bench \
    sweep_bench veltrane-table veltrane_python
  cmake --build build --target propagation_bench
fi
runs=${VELTRANE_RUNS:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== Veltrane beside a skilled numpy user =="
VELTRANE_PEER=${VELTRANE_PEER:-../shared/bench/numpy_peer.py} \
GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=17179869184 \
  PYTHONPATH=build/python /usr/bin/python3 -B bench/compare.py build "$runs"
[ "$part" = compare ] && exit 0

echo "== Characteristics of a pass: alone for 200 and 1,000,001 rows, and beside the table =="
# "table" is compute_energy_table alone; "table_and_characteristics" is what a pass computes:
# the table with the turns of its total, and the characteristics from them.
build/bench/characteristics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true 2>&1 | grep -E '_median|^Benchmark|^-'

echo "== RUN to the drawn graph window, 1,000,001 rows: Veltrane =="
QT_QPA_PLATFORM=offscreen build/bench/results_bench --benchmark_filter='run_to_drawn_graph_window' \
  --benchmark_min_time=2

echo "== CSV export and 400-dpi PNG, 1,000,001 rows: Veltrane (figure_png is the whole of Save Fig) =="
QT_QPA_PLATFORM=offscreen build/bench/results_bench \
  --benchmark_filter='export_csv|figure_png|plot_setup|figure_render|figure_encode' \
  --benchmark_min_time=2

echo "== A step of an Explore slider, 200 to 20,001 rows, dragged and by key; the read-out under the mouse, 1,000,001 rows =="
QT_QPA_PLATFORM=offscreen build/bench/results_bench --benchmark_filter='explore_step|readout_move' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 | grep -E '_median|^Benchmark|^-'

echo "== Sweep, 10,000 sets of 2,000 rows with characteristics: Veltrane on every core, and on one =="
build/bench/sweep_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "== A study of 10,000 samples of two uncertain numbers (--uncertain), and of the CCC's spread =="
build/bench/propagation_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "== Energy table, 1,000,001 rows: C++ beside Python's veltrane.energy_table =="
# The steady state of the same call, compute_energy_table, in C++ (Google Benchmark) and from
# Python, each in fresh processes in turn; and the first table of a fresh process (first_table
# computes it as a pass does, with the turns of its total, a little more than the table alone).
for run in $(seq "$runs"); do
  build/bench/model_bench --benchmark_filter='compute/shape:1/repulsion:1/largest:1$' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ { print "steady " $2 / 1000 " s" }' >> "$out/table.cpp"
  build/bench/first_table 1 1 0 2>> "$out/table.cpp"
  echo >> "$out/table.cpp"
  PYTHONPATH=build/python /usr/bin/python3 bench/python_table.py 10 2>> "$out/table.python"
done
/usr/bin/python3 - "$out" "$runs" <<'PY'
import re, statistics, sys
out, runs = sys.argv[1], sys.argv[2]
def medians(name):
    text = open(f"{out}/{name}").read()
    first = [float(v) for v in re.findall(r"table ([0-9.]+) s", text)]
    steady = [float(v) for v in re.findall(r"steady ([0-9.]+) s", text)]
    return statistics.median(first), statistics.median(steady)
cpp, python = medians("table.cpp"), medians("table.python")
print(f"medians of {runs} runs, ms; ratio = Python / C++")
for label, c, p in (("first table", cpp[0], python[0]), ("steady state", cpp[1], python[1])):
    print(f"{label:14}C++ {1000 * c:6.2f}   Python {1000 * p:6.2f}   ratio {p / c:.2f}")
PY
