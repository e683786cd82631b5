#!/usr/bin/env bash
# Builds the benchmarks and runs each beside the numpy script it is compared with, in the same
# run: the energy table of 1,000,001 rows, its CSV export and a 400-dpi PNG of its plot; on
# its own, the time from RUN to the drawn graph window for that table; a sweep of 10,000 sets
# with their characteristics beside a numpy loop (bench/numpy_sweep.py); and the Python
# module's table beside the C++ one. Needs Debian's python3-numpy and python3-matplotlib for
# the numpy scripts, and installs them. Also the characteristics of a pass beside its table.
#
# usage: bench.sh [tables]   ("tables": the energy tables only)
# The tables are also timed from inside each process, as the numpy script times its own: the
# first table of a fresh process (page faults of the new table included) and the median of ten
# more in that process (the steady state), for each shape and repulsion, Veltrane and numpy in
# turn, VELTRANE_RUNS times (5); the medians of those runs are printed with their ratios.
set -euo pipefail
part=${1:-all}
cd "$(dirname "$0")/.."
bash scripts/setup.sh python3-numpy python3-matplotlib
cmake --preset release > /dev/null
cmake --build build --target model_bench first_table characteristics_bench results_bench \
  sweep_bench veltrane-table veltrane_python
peer=${VELTRANE_PEER:-../shared/bench/numpy_peer.py}
if [ ! -f "$peer" ]; then
  echo "numpy script not found at $peer (set VELTRANE_PEER); running Veltrane's side only" >&2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ "$part" = all ]; then
  echo "== Energy table, 1,000,001 rows: Veltrane, Google Benchmark =="
  build/bench/model_bench --benchmark_filter='largest:1' --benchmark_min_time=1
fi

echo "== Energy table, 1,000,001 rows: first table of a fresh process and steady state =="
runs=${VELTRANE_RUNS:-5}
for run in $(seq "$runs"); do
  for shape in 1 2 3; do
    for repulsion in 1 2; do
      build/bench/first_table "$shape" "$repulsion" 10 2>> "$out/veltrane.$shape$repulsion"
      # The numpy script covers spheres and cylinders.
      if [ -f "$peer" ] && [ "$shape" != 3 ]; then
        /usr/bin/python3 "$peer" 1000001 table /dev/null "$shape" "$repulsion" \
          2>> "$out/numpy.$shape$repulsion"
        /usr/bin/python3 - "$peer" "$shape" "$repulsion" >> "$out/numpy_steady.$shape$repulsion" <<'PY'
import os, statistics, sys, time
sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
import numpy_peer
shape, repulsion = int(sys.argv[2]), int(sys.argv[3])
numpy_peer.table(1000001, shape, repulsion)
times = []
for _ in range(10):
    start = time.perf_counter()
    numpy_peer.table(1000001, shape, repulsion)
    times.append(time.perf_counter() - start)
print("steady %.6f s" % statistics.median(times))
PY
      fi
    done
  done
done
/usr/bin/python3 - "$out" "$runs" <<'PY'
import re, statistics, sys
out, runs = sys.argv[1], sys.argv[2]

# The numpy script's line reads "table 0.0491 s, table 0.0000 s": only the first figure of a
# line is the table's.
FIRST = r"^table ([0-9.]+) s"
STEADY = r"steady ([0-9.]+) s"

def median(name, pattern):
    try:
        text = open(f"{out}/{name}").read()
    except FileNotFoundError:
        return None
    values = [float(v) for v in re.findall(pattern, text, re.M)]
    return statistics.median(values) if values else None

def ms(value):
    return "-" if value is None else f"{1000 * value:.1f}"

def ratio(veltrane, numpy):
    return "-" if not (veltrane and numpy) else f"{numpy / veltrane:.1f}"

print(f"medians of {runs} runs, ms; ratio = numpy / Veltrane")
print(f"{'case':24}{'first: Veltrane':>17}{'numpy':>8}{'ratio':>7}"
      f"{'steady: Veltrane':>19}{'numpy':>8}{'ratio':>7}")
for shape, shape_name in ((1, "sphere"), (2, "cylinder"), (3, "plate")):
    for repulsion, repulsion_name in ((1, "electrostatic"), (2, "steric")):
        key = f"{shape}{repulsion}"
        first, steady = median(f"veltrane.{key}", FIRST), median(f"veltrane.{key}", STEADY)
        numpy_first = median(f"numpy.{key}", FIRST)
        numpy_steady = median(f"numpy_steady.{key}", STEADY)
        print(f"{shape_name + ' ' + repulsion_name:24}{ms(first):>17}{ms(numpy_first):>8}"
              f"{ratio(first, numpy_first):>7}{ms(steady):>19}{ms(numpy_steady):>8}"
              f"{ratio(steady, numpy_steady):>7}")
PY

echo "== Van der Waals choices, two spheres, 1,000,001 rows: Veltrane, then numpy (table alone) =="
build/bench/model_bench --benchmark_filter='compute_attraction' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median'
for form in hamaker retarded; do
  printf '%s: ' "$form"
  /usr/bin/python3 bench/numpy_attraction.py "$form" table "$out/attraction.csv" 2>&1
done
echo "== The same, whole processes writing the CSV: veltrane-table, then numpy =="
TIMEFORMAT='%R s'
for form in hamaker retarded; do
  printf '%s: veltrane-table ' "$form"
  { time build/cli/veltrane-table vdw=$form max_d=100 step=0.0000999 -o "$out/attraction.csv"; } 2>&1
  printf '%s: numpy ' "$form"
  { time /usr/bin/python3 bench/numpy_attraction.py "$form" csv "$out/attraction.csv" 2>/dev/null; } 2>&1
done
[ "$part" = tables ] && exit 0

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
if [ -f "$peer" ]; then
  echo "== CSV export and 400-dpi PNG, 1,000,001 rows: numpy.savetxt and matplotlib =="
  for what in csv png; do
    printf '%s: ' "$what"
    /usr/bin/python3 "$peer" 1000001 "$what" "$out/peer.$what" 2>&1
  done
fi

echo "== A step of an Explore slider, 200 to 20,001 rows, dragged and by key; the read-out under the mouse, 1,000,001 rows =="
QT_QPA_PLATFORM=offscreen build/bench/results_bench --benchmark_filter='explore_step|readout_move' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 | grep -E '_median|^Benchmark|^-'

echo "== Sweep, 10,000 sets of 2,000 rows with characteristics: Veltrane on every core, and on one =="
build/bench/sweep_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "== The same sweep through veltrane-table, CSV written =="
TIMEFORMAT='veltrane-table: %R s (user %U s, system %S s)'
time build/cli/veltrane-table unit=kT min_d=0.01 max_d=20 step=0.01 \
  --sweep ion_conc=1e-4:0.1:100:log --sweep zeta=1:100:100 -o "$out/sweep.csv"
echo "== The same sweep in a numpy loop, extrema on the grid and W by the trapezoid rule =="
PYTHONPATH=build/python /usr/bin/python3 bench/numpy_sweep.py grid
echo "== The same sweep in a numpy loop, to Veltrane's precision =="
PYTHONPATH=build/python /usr/bin/python3 bench/numpy_sweep.py exact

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
