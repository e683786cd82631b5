#!/usr/bin/python3
"""The sweep of bench/sweep_bench.cpp as a scientist would write it in numpy: a loop over
10,000 sets (100 electrolyte concentrations by 100 zeta potentials, two spheres of 10 nm, kT),
each a vectorised table of 2,000 rows by the formulas of the numpy comparison script
(numpy_peer.py), and its characteristics: the barrier and the secondary minimum (the highest
local maximum of the total and the deepest minimum beyond it), the Debye length and Fuchs'
stability ratio W. Two ways, chosen by the first argument:

  grid   the extrema refined by a parabola through their three grid points, W by the trapezoid
         rule on 2,000 logarithmically spaced separations from 1e-4 to 1e4 nm: quick, to a few
         parts in 1e5 of the extrema and 1e-3 of log10 W;
  exact  close to the precision Veltrane gives: the extrema located on the curve by narrowing
         their bracket 32-fold five times (energies to the last digit; separations to about
         1e-7 nm, where neighbouring values of the curve no longer differ in a double), W by
         tanh-sinh and exp-sinh quadrature on fixed nodes (step 1/16), split at R, at the
         peak of the integrand and at 4 and 16 of its widths on either side, as Veltrane splits
         it.

For timing only; where the Python module veltrane can be imported, the script also says how
closely its answers agree with veltrane's.

usage: numpy_sweep.py {grid|exact} [SETS_PER_AXIS]      (100: 10,000 sets)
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
far = np.geomspace(1e-4, 1e4, 2000)  # separations of the W integral (grid)
scan = np.geomspace(1e-4, 1e4, 201)  # where the peak of the integrand is looked for (exact)

# Fixed quadrature nodes and weights (exact): tanh-sinh on [-1, 1] and exp-sinh on [0, inf),
# step 1/16, as Veltrane takes them.
t = np.arange(-3.5, 3.5 + 1 / 32, 1 / 16)
ts_nodes = np.tanh(math.pi / 2 * np.sinh(t))
ts_weights = (1 / 16) * (math.pi / 2 * np.cosh(t)) / np.cosh(math.pi / 2 * np.sinh(t)) ** 2
t = np.arange(-4.5, 4 + 1 / 32, 1 / 16)
es_nodes = np.exp(math.pi / 2 * np.sinh(t))
es_weights = (1 / 16) * (math.pi / 2 * np.cosh(t)) * es_nodes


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


def narrowed(ion_conc, zeta, low, high, sign):
    """The extremum of the curve between low and high (a maximum for sign 1, a minimum for
    -1): 65 points across the bracket, the best one's neighbours the next bracket, five times."""
    for _ in range(5):
        x = np.linspace(low, high, 65)
        y, _ = total_kT(x, ion_conc, zeta)
        i = min(max(int(np.argmax(sign * y)), 1), 63)
        low, high = x[i - 1], x[i + 1]
    return y[i], x[i]


def log10_W_exact(ion_conc, zeta):
    R = r1 + r2
    u, _ = total_kT(scan, ion_conc, zeta)
    top = int(np.argmax(u))
    cuts = [0.0, R]
    peak = 0.0
    if 0 < top < scan.size - 1:
        value, at = narrowed(ion_conc, zeta, scan[top - 1], scan[top + 1], 1)
        peak = max(peak, value)
        cuts.append(at)
        # The barrier's own width, 1 / sqrt(-u''), and cuts at 4 and 16 widths on each side.
        delta = 1e-3 * at
        sides, _ = total_kT(np.array([at - delta, at + delta]), ion_conc, zeta)
        curvature = (sides[0] - 2 * value + sides[1]) / delta ** 2
        if curvature < 0:
            width = 1 / math.sqrt(-curvature)
            cuts += [c for c in (at + s * n * width for n in (4, 16) for s in (-1, 1)) if c > 0]
    cuts = sorted(set(cuts))

    def integrand(x):
        with np.errstate(divide='ignore', over='ignore', under='ignore', invalid='ignore'):
            shifted = total_kT(x, ion_conc, zeta)[0] - peak
            values = np.exp(shifted) / (x + R) ** 2
        return np.where(np.isnan(values), 0.0, values)

    integral = 0.0
    for a, b in zip(cuts, cuts[1:]):
        half = (b - a) / 2
        integral += half * np.dot(ts_weights, integrand(a + half * (1 + ts_nodes)))
    integral += np.dot(es_weights, integrand(cuts[-1] + es_nodes))
    return (peak + math.log(R * integral)) / math.log(10)


def barrier_and_minimum_rows(total):
    """The grid rows of the barrier (the highest local maximum) and of the deepest local
    minimum beyond it, or None."""
    slope = np.sign(np.diff(total))
    turns = np.nonzero(slope[:-1] != slope[1:])[0] + 1
    maxima = turns[slope[turns - 1] > 0]
    minima = turns[slope[turns - 1] < 0]
    if not maxima.size:
        return None, None
    top = maxima[np.argmax(total[maxima])]
    beyond = minima[minima > top]
    return top, (beyond[np.argmin(total[beyond])] if beyond.size else None)


def characteristics_exact(ion_conc, zeta):
    total, kappa = total_kT(d, ion_conc, zeta)
    top, bottom = barrier_and_minimum_rows(total)
    barrier = minimum = None
    if top is not None:
        barrier = narrowed(ion_conc, zeta, d[top - 1], d[top + 1], 1)
    if bottom is not None:
        minimum = narrowed(ion_conc, zeta, d[bottom - 1], d[bottom + 1], -1)
    return barrier, minimum, 1 / kappa, log10_W_exact(ion_conc, zeta)


def characteristics(ion_conc, zeta):
    total, kappa = total_kT(d, ion_conc, zeta)
    top, bottom = barrier_and_minimum_rows(total)
    barrier = minimum = None
    if top is not None:
        barrier = refined(d, total, top)
    if bottom is not None:
        minimum = refined(d, total, bottom)
    u, _ = total_kT(far, ion_conc, zeta)
    peak = max(u.max(), 0.0)
    R = r1 + r2
    integral = np.trapz(np.exp(u - peak) / (far + R) ** 2, far)
    log10_W = (peak + math.log(R * integral)) / math.log(10)
    return barrier, minimum, 1 / kappa, log10_W


def main():
    way = sys.argv[1] if len(sys.argv) > 1 else 'grid'
    per_axis = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    of_set = {'grid': characteristics, 'exact': characteristics_exact}[way]
    concentrations = np.geomspace(1e-4, 1e-1, per_axis)
    zetas = np.arange(1, per_axis + 1)
    t0 = time.perf_counter()
    results = [of_set(c, z) for c in concentrations for z in zetas]
    t1 = time.perf_counter()
    print('numpy loop (%s): %d sets of %d rows with characteristics in %.3f s'
          % (way, len(results), rows, t1 - t0), file=sys.stderr)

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
