#!/usr/bin/python3
"""A vectorised numpy version of the energy table of both repulsions (two spheres of 10 nm, the
starting parameters, erg): van der Waals, electrostatic, steric (the lens of the two adsorbed
layers) and their total, exported with numpy.savetxt as "Export Data" writes it. What a
scientist would write instead of `veltrane-table repulsion=both`; for timing only.

usage: numpy_both.py ROWS {table|csv} OUT
"""
import math
import sys
import time

import numpy as np


def table(rows):
    k, N0, eps0, e = 1.381e-23, 6.02e+23, 8.854e-12, 1.6e-19
    r1 = r2 = 10.0
    kT = k * (25 + 273.15) * 1e7
    H = 5 * 1e-13
    min_d, max_d = 0.1, 100.0
    step = (max_d - min_d) / (rows - 1)
    d = min_d + step * np.arange(rows)
    vdw = -1 * H * r1 * r2 / (6 * d * (r1 + r2))
    # Electrostatic: weak overlap of two spheres' double layers.
    x = 1 * e * (50 / 1000) / (2 * kT / 1e7)
    g = (math.exp(x) - 1) / (math.exp(x) + 1)
    ic = 0.01
    kappa = (ic * N0 * 1000 * e ** 2 * 2 / (80 * eps0 * kT / 1e7)) ** 0.5 * 1e-9
    f1 = 64 * g * g * (ic / 1000) * N0 * kT / (kappa * 1e7) ** 2
    f2 = 2 * math.pi * r1 * r2 / (1e7 * (r1 + r2))
    electrostatic = f1 * f2 * np.exp(-d * kappa)
    # Steric: the lens where the two layers overlap times the mixing free energy.
    at, chi = 2.5, 0.4
    phi1, phi2 = 0.85, 0.15
    m1, m2, n = phi1 / 72, phi2 / 10000, 10000 / 72
    M = ((m1 - n * m2) * math.log(phi1 - phi2) - 2 * m1 * math.log(phi1)
         + 2 * m2 * math.log(2) - 2 * chi * phi2 ** 2 * (m1 + n * m2))
    R1, R2 = r1 + at, r2 + at
    D = r1 + r2 + d
    h1 = D / 2 + R1 ** 2 / (2 * D) - R2 ** 2 / (2 * D)
    h2 = D - h1
    vol = 1e-21 * (math.pi / 3) * (2 * R1 ** 3 - 3 * h1 * R1 ** 2 + h1 ** 3
                                   + 2 * R2 ** 3 - 3 * h2 * R2 ** 2 + h2 ** 3)
    vol = np.where(d > 2 * at, 0.0, vol)
    steric = vol * N0 * kT * M
    return np.column_stack([d, vdw, electrostatic, steric, vdw + electrostatic + steric])


def main():
    rows, what, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    t0 = time.perf_counter()
    data = table(rows)
    t1 = time.perf_counter()
    if what == 'csv':
        with open(out, 'w', encoding='utf-8-sig', newline='\n') as f:
            np.savetxt(f, data, fmt='%.4e', delimiter=',',
                       header='d(nm),vdW(erg),Electrostatic(erg),Steric(erg),Total(erg)',
                       comments='')
    t2 = time.perf_counter()
    print('table %.4f s, %s %.4f s' % (t1 - t0, what, t2 - t1), file=sys.stderr)


if __name__ == '__main__':
    main()
