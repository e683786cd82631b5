#!/usr/bin/python3
"""A vectorised numpy version of the energy table of two spheres of 10 nm in a z+:z- salt
(electrolyte=salt): the ions by electroneutrality, kappa from the ionic strength and the
far-field potential of Ohshima's closed form for a 2:1 salt (Gouy-Chapman for z:z), written
as a CSV file as the command line writes it. For timing only, beside

    veltrane-table electrolyte=salt cation_valence=2 max_d=100 step=0.0000999 -o OUT

usage: numpy_salt.py ROWS OUT [classic|codata2018]
"""
import math
import sys

import numpy as np


def table(rows, constants='classic'):
    if constants == 'codata2018':
        k, N0, eps0, e = 1.380649e-23, 6.02214076e23, 8.8541878128e-12, 1.602176634e-19
    else:
        k, N0, eps0, e = 1.381e-23, 6.02e+23, 8.854e-12, 1.6e-19
    r1 = r2 = 10.0
    zp, zm = 2, 1
    T = 25 + 273.15
    kT = k * T * 1e7
    H = 5 * 1e-13
    ic, zeta, dielectric = 0.01, 50, 80
    min_d, max_d = 0.1, 100.0
    step = (max_d - min_d) / (rows - 1)
    d = min_d + step * np.arange(rows)
    g = math.gcd(zp, zm)
    squares = (zm // g) * zp ** 2 + (zp // g) * zm ** 2
    kappa = (ic * N0 * 1000 * e ** 2 * squares / (dielectric * eps0 * kT / 1e7)) ** 0.5 * 1e-9
    y0 = e * (zeta / 1000) / (kT / 1e7)
    u0 = ((2 * math.exp(y0) + 1) / 3) ** 0.5
    Y = 6 * (u0 - 1) / (u0 + 1)
    vdw = -1 * H * r1 * r2 / (6 * d * (r1 + r2))
    prefactor = 2 * squares * (ic / 1000) * N0 * kT * Y * Y
    f1 = prefactor / (kappa * 1e7) ** 2
    f2 = 2 * math.pi * r1 * r2 / (1e7 * (r1 + r2))
    r = f1 * f2 * np.exp(-d * kappa)
    return np.column_stack([d, vdw, r, vdw + r])


def main():
    rows, out = int(sys.argv[1]), sys.argv[2]
    constants = sys.argv[3] if len(sys.argv) > 3 else 'classic'
    data = table(rows, constants)
    with open(out, 'w', encoding='utf-8-sig', newline='\n') as f:
        np.savetxt(f, data, fmt='%.4e', delimiter=',',
                   header='d(nm),vdW(erg),Electrostatic(erg),Total(erg)', comments='')


if __name__ == '__main__':
    main()
