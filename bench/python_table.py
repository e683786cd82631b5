#!/usr/bin/python3
"""Time of veltrane.energy_table() for the largest grid the model computes (1,000,001
separations from 0.1 to 100 nm, two spheres, electrostatic, erg), to set beside
model_bench's compute/shape:1/repulsion:1/largest:1, the same table in C++. Each call's array is
dropped before the next, as the C++ benchmark drops its table.

usage: PYTHONPATH=build/python python3 bench/python_table.py [CALLS]
"""
import statistics
import sys
import time

import veltrane


def main():
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    largest = {'max_d': 100.0, 'step': (100.0 - 0.1) / 1000000}
    assert veltrane.energy_table(**largest).shape == (1000001, 4)
    times = []
    for _ in range(calls):
        start = time.perf_counter()
        veltrane.energy_table(**largest)
        times.append(time.perf_counter() - start)
    print('veltrane.energy_table, 1,000,001 rows, %d calls: min %.2f ms, median %.2f ms, '
          'max %.2f ms' % (calls, 1e3 * min(times), 1e3 * statistics.median(times),
                           1e3 * max(times)), file=sys.stderr)


if __name__ == '__main__':
    main()
