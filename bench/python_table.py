#!/usr/bin/python3
"""Time of veltrane.energy_table() for the largest grid the model computes (1,000,001
separations from 0.1 to 100 nm, two spheres, electrostatic, erg), to set beside bench/first_table
(the same table in C++): the first table of the process, page faults of the new table included,
and the median of further ones (the steady state). Each call's array is dropped before the
next, as the C++ program drops its table. Prints "table 0.0061 s" and "steady 0.0042 s" on
stderr, as first_table does.

usage: PYTHONPATH=build/python python3 bench/python_table.py [FURTHER_TABLES]
"""
import statistics
import sys
import time

import numpy  # noqa: F401  imported first, as by any script that uses the arrays
import veltrane


def seconds_for_one_table(largest):
    start = time.perf_counter()
    table = veltrane.energy_table(**largest)
    end = time.perf_counter()
    assert table.shape == (1000001, 4)
    return end - start


def main():
    further = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    largest = {'max_d': 100.0, 'step': (100.0 - 0.1) / 1000000}
    print('table %.4f s' % seconds_for_one_table(largest), end='', file=sys.stderr)
    if further > 0:
        steady = statistics.median(seconds_for_one_table(largest) for _ in range(further))
        print(', steady %.4f s' % steady, end='', file=sys.stderr)
    print(file=sys.stderr)


if __name__ == '__main__':
    main()
