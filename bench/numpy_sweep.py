#!/usr/bin/python3
"""The sweep of bench/sweep_bench.cpp as a scientist would write it in numpy: a loop over
10,000 sets (100 electrolyte concentrations by 100 zeta potentials, two spheres of 10 nm, kT),
each a vectorised table of 2,000 rows by the formulas of the numpy comparison script
(numpy_peer.py), and its characteristics: the barrier and the secondary minimum (the highest
local maximum of the total and the deepest minimum beyond it, each refined by a parabola through
its three grid points), the Debye length, and Fuchs' stability ratio W integrated by the
trapezoid rule on 2,000 logarithmically spaced separations from 1e-4 to 1e4 nm.
For timing only; where the Python module veltrane can be imported, the script also says how
closely its answers agree with veltrane's.

usage: numpy_sweep.py [SETS_PER_AXIS]      (100: 10,000 sets)
"""
import math
import sys
import time

import numpy as np

k, N0, eps0, e = 1.381e-23, 6.02e+23, 8.854e-12, 1.6e-19
r1 = r2 = 10.0
T = 25 + 273.15
kT = k * T * 1e7
H = 5 * 1e-13
min_d, max_d, step = 0.01, 20.0, 0.01
rows = int(round((max_d - min_d) / step)) + 1
d = min_d + step * np.arange(rows)
far = np.geomspace(1e-4, 1e4, 2000)  # separations of the W integral


def total_kT(x, ion_conc, zeta):
    """The total energy in kT at separations x: sphere attraction plus electrostatic
    repulsion, as numpy_peer.table writes them for shape 1, repulsion 1."""
    g = math.tanh(1 * e * (zeta / 1000) / (2 * kT / 1e7) / 2)
    kappa = (ion_conc * N0 * 1000 * e ** 2 * 2 / (80 * eps0 * kT / 1e7)) ** 0.5 * 1e-9
    vdw = -1 * H * r1 * r2 / (6 * x * (r1 + r2))
    f1 = 64 * g * g * (ion_conc / 1000) * N0 * kT / (kappa * 1e7) ** 2
    f2 = 2 * math.pi * r1 * r2 / (1e7 * (r1 + r2))
    r = f1 * f2 * np.exp(-x * kappa)
    return vdw / kT + r / kT, kappa


def refined(x, y, i):
    """The vertex of the parabola through the grid points i - 1, i, i + 1."""
    y0, y1, y2 = y[i - 1], y[i], y[i + 1]
    h = x[i + 1] - x[i]
    denominator = y0 - 2 * y1 + y2
    if denominator == 0:
        return y1, x[i]
    offset = 0.5 * (y0 - y2) / denominator
    return y1 - 0.25 * (y0 - y2) * offset, x[i] + offset * h


def characteristics(ion_conc, zeta):
    total, kappa = total_kT(d, ion_conc, zeta)
    slope = np.sign(np.diff(total))
    turns = np.nonzero(slope[:-1] != slope[1:])[0] + 1
    maxima = turns[slope[turns - 1] > 0]
    minima = turns[slope[turns - 1] < 0]
    barrier = minimum = None
    if maxima.size:
        top = maxima[np.argmax(total[maxima])]
        barrier = refined(d, total, top)
        beyond = minima[minima > top]
        if beyond.size:
            bottom = beyond[np.argmin(total[beyond])]
            minimum = refined(d, total, bottom)
    u, _ = total_kT(far, ion_conc, zeta)
    peak = max(u.max(), 0.0)
    R = r1 + r2
    integral = np.trapz(np.exp(u - peak) / (far + R) ** 2, far)
    log10_W = (peak + math.log(R * integral)) / math.log(10)
    return barrier, minimum, 1 / kappa, log10_W


def main():
    per_axis = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    concentrations = np.geomspace(1e-4, 1e-1, per_axis)
    zetas = np.arange(1, per_axis + 1)
    t0 = time.perf_counter()
    results = [characteristics(c, z) for c in concentrations for z in zetas]
    t1 = time.perf_counter()
    print('numpy loop: %d sets of %d rows with characteristics in %.3f s'
          % (len(results), rows, t1 - t0), file=sys.stderr)

    try:
        import veltrane
    except ImportError:
        return
    # How closely the loop agrees with veltrane on a sample of the sets.
    # A stride prime to the axis length, so that the sample meets every zeta as well.
    sample = range(0, len(results), max(1, len(results) // 50 - 3))
    barrier_error = separation_error = log_W_error = 0.0
    barriers = 0
    for n in sample:
        c, z = concentrations[n // per_axis], int(zetas[n % per_axis])
        theirs = veltrane.characteristics(unit='kT', min_d=min_d, max_d=max_d, step=step,
                                          ion_conc=c, zeta=z)
        barrier, _, _, log10_W = results[n]
        if (barrier is None) != (theirs['barrier'] is None):
            print('set %d: the numpy loop and veltrane disagree on the barrier' % n,
                  file=sys.stderr)
        elif barrier is not None:
            barriers += 1
            barrier_error = max(barrier_error, abs(barrier[0] - theirs['barrier']['energy']))
            separation_error = max(separation_error,
                                   abs(barrier[1] - theirs['barrier']['separation']))
        log_W_error = max(log_W_error, abs(log10_W - theirs['log10_stability_ratio']))
    print('against veltrane on %d sets (%d with a barrier): barrier within %.1e kT and %.1e nm, '
          'log10 W within %.1e' % (len(sample), barriers, barrier_error, separation_error,
                                   log_W_error), file=sys.stderr)


if __name__ == '__main__':
    main()
