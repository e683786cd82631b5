#!/usr/bin/python3
"""The nonlinear double layer of two plates as a scientist would compute it with SciPy: the
Poisson-Boltzmann equation y'' = sinh y in X = kappa x solved by scipy.integrate.solve_bvp at
each separation, over the half gap with y(0) = y0 and y'(X/2) = 0 (equal surfaces at constant
potential), with the free energy per unit area carried along as w' = y'^2 / 2 + cosh y - 1:
  e(X) = 8 (cosh(y0 / 2) - 1) - 2 w(X / 2)
in units of eps eps0 kappa (kT / z e)^2, the isolated surfaces' energy less the pair's. Timed
against veltrane's table of the same plates, two plates of radius 10 nm at zeta -80 mV in
0.01 M 1:1 electrolyte, 2,000 rows from 0.01 to 20 nm (veltrane.energy_table, which samples
its plate solution once and interpolates).

usage: scipy_nonlinear_plates.py [SOLVES]   (default 40: the SciPy time per separation comes
                                             from that many, spread over the grid)

Needs the veltrane module (PYTHONPATH=build/python), numpy and scipy (Debian's python3-numpy
and python3-scipy).
"""
import math
import sys
import time

import numpy as np
from scipy.integrate import solve_bvp

import veltrane

TOLERANCE = 1e-10


def plate_energy(X, y0):
    """e(X) of equal surfaces at constant potential y0, by solve_bvp to TOLERANCE."""
    half = X / 2

    def rhs(x, s):
        y, dy, w = s
        return np.vstack([dy, np.sinh(y), 0.5 * dy * dy + np.cosh(y) - 1])

    def bc(a, b):
        return np.array([a[0] - y0, b[1], a[2]])

    x = np.linspace(0, half, 50)
    # The linearised solution as the first guess.
    guess = np.vstack([y0 * np.cosh(x - half) / np.cosh(half),
                       y0 * np.sinh(x - half) / np.cosh(half), np.zeros_like(x)])
    solution = solve_bvp(rhs, bc, x, guess, tol=TOLERANCE, bc_tol=TOLERANCE, max_nodes=100000)
    if not solution.success:
        raise RuntimeError('solve_bvp at X = %g: %s' % (X, solution.message))
    return 8 * (math.cosh(y0 / 2) - 1) - 2 * solution.y[2, -1]


def main():
    solves = int(sys.argv[1]) if len(sys.argv) > 1 else 40
    case = dict(shape='plate', radius1=10, zeta=-80, ion_conc=0.01, double_layer='nonlinear_potential',
                min_d=0.01, max_d=20, step=0.01)
    start = time.perf_counter()
    table = veltrane.energy_table(**case)
    ours = time.perf_counter() - start
    rows = table.shape[0]

    kT = 1.381e-23 * 298.15
    e = 1.6e-19
    y0 = -80e-3 * e / kT
    kappa = 1 / veltrane.characteristics(**case)['debye_length']  # 1/nm
    picked = np.linspace(0, rows - 1, solves).astype(int)
    start = time.perf_counter()
    energies = [plate_energy(table[i, 0] * kappa, y0) for i in picked]
    theirs = (time.perf_counter() - start) / solves * rows

    # The electrostatic column in erg, back to e(X): S eps eps0 kappa (kT / e)^2 e(X).
    S = math.pi * 10.0 ** 2 * 1e-18
    scale = S * 80 * 8.854e-12 * kappa * 1e9 * (kT / e) ** 2 * 1e7
    worst = max(abs(table[i, 2] / scale - got) / abs(got) for i, got in zip(picked, energies))
    print('veltrane: %d rows in %.1f ms' % (rows, ours * 1e3))
    print('solve_bvp: %.1f ms a separation, %.1f s for the %d rows (from %d solves)'
          % (theirs / rows * 1e3, theirs, rows, solves))
    print('ratio: %.0f' % (theirs / ours))
    print('largest relative difference of the energies: %.2g' % worst)


if __name__ == '__main__':
    main()
