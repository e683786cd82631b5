#!/usr/bin/python3
"""A sphere against a flat surface as a scientist would write it in numpy: a sphere of 10 nm
(electrostatic or steric, erg), Derjaguin's attraction -H a / (6 d), the superposition double
layer 2 pi a (64 n kT gamma^2 / kappa^2) exp(-kappa d) and the cap of the sphere's layer in
the plate's, over 1,000,001 separations from 0.1 to 100 nm, to set beside
`veltrane-table shape=sphere-plate max_d=100 step=0.0000999` (and repulsion=steric). For
timing only.

usage: numpy_sphere_plate.py {electrostatic|steric} {table|csv} OUT

'table' computes only and prints its time on stderr; 'csv' also writes OUT as the program
writes its export (UTF-8 with a byte-order mark, "%.4e").
"""
import math
import sys
import time

import numpy as np


def table(repulsion, rows=1000001):
    k, N0, eps0, e = 1.381e-23, 6.02e+23, 8.854e-12, 1.6e-19
    a = 10.0
    kT = k * (25 + 273.15) * 1e7
    H = 5 * 1e-13
    min_d, max_d = 0.1, 100.0
    step = (max_d - min_d) / (rows - 1)
    d = min_d + step * np.arange(rows)
    vdw = -1 * H * a / 6 / d
    if repulsion == 'electrostatic':
        x = 1 * e * (50 / 1000) / (2 * kT / 1e7)
        g = math.tanh(x / 2)
        ic = 0.01
        kappa = (ic * N0 * 1000 * e ** 2 * 2 / (80 * eps0 * kT / 1e7)) ** 0.5 * 1e-9
        f1 = 64 * g * g * (ic / 1000) * N0 * kT / (kappa * 1e7) ** 2
        rep = f1 * (2 * math.pi * a / 1e7) * np.exp(-d * kappa)
    else:
        delta, chi, solvent, dispersant = 2.5, 0.4, 72.0, 10000.0
        phi2 = 0.15
        phi1 = 1 - phi2
        m1, m2, n = phi1 / solvent, phi2 / dispersant, dispersant / solvent
        M = ((m1 - n * m2) * math.log(phi1 - phi2) - 2 * m1 * math.log(phi1) +
             2 * m2 * math.log(2) - 2 * chi * phi2 ** 2 * (m1 + n * m2))
        s = np.maximum(2 * delta - d, 0.0)
        volume = 1e-21 * (math.pi / 3) * s * s * (3 * (a + delta) - s)
        rep = volume * N0 * kT * M
    return np.column_stack([d, vdw, rep, vdw + rep])


def main():
    repulsion, what, out = sys.argv[1], sys.argv[2], sys.argv[3]
    t0 = time.perf_counter()
    data = table(repulsion)
    t1 = time.perf_counter()
    if what == 'csv':
        header = 'd(nm),vdW(erg),%s(erg),Total(erg)' % repulsion.capitalize()
        with open(out, 'w', encoding='utf-8-sig', newline='\n') as f:
            np.savetxt(f, data, fmt='%.4e', delimiter=',', header=header, comments='')
    t2 = time.perf_counter()
    print('table %.4f s, %s %.4f s' % (t1 - t0, what, t2 - t1), file=sys.stderr)


if __name__ == '__main__':
    main()
