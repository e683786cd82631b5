#!/usr/bin/python3
"""The van der Waals choices as a scientist would write them in numpy: the default spheres
(10 and 10 nm, electrostatic, erg) with Hamaker's full attraction or Gregory's retarded one,
over 1,000,001 separations from 0.1 to 100 nm, to set beside
`veltrane-table vdw=hamaker max_d=100 step=0.0000999` and the retarded one. For timing only.

usage: numpy_attraction.py {hamaker|retarded} {table|csv} OUT [WAVELENGTH]

'table' computes only and prints its time on stderr; 'csv' also writes OUT as the program
writes its export (UTF-8 with a byte-order mark, "%.4e").
"""
import math
import sys
import time

import numpy as np


def table(form, wavelength=100.0, rows=1000001):
    k, N0, eps0, e = 1.381e-23, 6.02e+23, 8.854e-12, 1.6e-19
    r1 = r2 = 10.0
    kT = k * (25 + 273.15) * 1e7
    H = 5 * 1e-13
    min_d, max_d = 0.1, 100.0
    step = (max_d - min_d) / (rows - 1)
    d = min_d + step * np.arange(rows)
    if form == 'hamaker':
        # Hamaker's bracket as sinh(t) - t, t = -ln p; the textbook sum of three terms loses
        # digits far away, so the series t^3/6 + t^5/120 + ... is summed where t is small.
        den = (d + 2 * r1) * (d + 2 * r2)
        q = 4 * r1 * r2 / den
        p = d * (d + 2 * (r1 + r2)) / den
        t = np.where(q < 0.5, -np.log1p(-q), -np.log(p))
        u = t * t
        series = np.full_like(t, 1 / math.factorial(23))
        for n in range(21, 1, -2):
            series = series * u + 1 / math.factorial(n)
        bracket = np.where(t < 2, t * u * series, q * (1 + p) / (2 * p) - t)
        vdw = -H / 6 * bracket
    else:
        vdw = -1 * H * r1 * r2 / (6 * d * (r1 + r2)) / (1 + 14 * d / wavelength)
    x = 1 * e * (50 / 1000) / (2 * kT / 1e7)
    g = math.tanh(x / 2)
    ic = 0.01
    kappa = (ic * N0 * 1000 * e ** 2 * 2 / (80 * eps0 * kT / 1e7)) ** 0.5 * 1e-9
    f1 = 64 * g * g * (ic / 1000) * N0 * kT / (kappa * 1e7) ** 2
    f2 = 2 * math.pi * r1 * r2 / (1e7 * (r1 + r2))
    rep = f1 * f2 * np.exp(-d * kappa)
    return np.column_stack([d, vdw, rep, vdw + rep])


def main():
    form, what, out = sys.argv[1], sys.argv[2], sys.argv[3]
    wavelength = float(sys.argv[4]) if len(sys.argv) > 4 else 100.0
    t0 = time.perf_counter()
    data = table(form, wavelength)
    t1 = time.perf_counter()
    if what == 'csv':
        with open(out, 'w', encoding='utf-8-sig', newline='\n') as f:
            np.savetxt(f, data, fmt='%.4e', delimiter=',',
                       header='d(nm),vdW(erg),Electrostatic(erg),Total(erg)', comments='')
    t2 = time.perf_counter()
    print('table %.4f s, %s %.4f s' % (t1 - t0, what, t2 - t1), file=sys.stderr)


if __name__ == '__main__':
    main()
