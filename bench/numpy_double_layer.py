#!/usr/bin/python3
"""The double-layer forms beside superposition as a scientist would write them in numpy, for
timing against veltrane-table: the table of ROWS separations from 0.1 to 100 nm for the
default parameters (Derjaguin's attraction, zeta 50 mV, zeta2 -20 mV), in erg, with the
textbook formulas vectorised, written as the CSV that "Export Data" writes or not written.

usage: numpy_double_layer.py ROWS FORM SHAPE OUT
  FORM  bell | constant_potential | constant_charge
  SHAPE sphere | cylinder | plate
  OUT   a CSV file, or - to compute only
"""
import math
import sys

import numpy as np

# zeta(1/2 - k) for k = 0 to 31 (Boost.Math), for the expansion of Li_1/2 near contact.
ZETA_HALF_MINUS_K = [
    -1.4603545088095868, -0.20788622497735457, -0.025485201889833036,
    0.008516928777850331, 0.0044410113354794323, -0.0030916692472158338,
    -0.0026714580198992244, 0.0027467679395368687, 0.0032690395726002199,
    -0.00441603287300489, -0.0066721722964666408, 0.011146122473942813,
    0.020396978715942791, -0.040574967481194581, -0.087175255906217247,
    0.20117404938422689, 0.49627121991205758, -1.303229250705114,
    -3.629759299774574, 10.687327069021993, 33.168325785694606,
    -108.21747505877606, -370.30187837547862, 1326.0458117490157,
    4959.5983150430438, -19338.94198837462, -78486.148569217694,
    331023.64874545031, 1448811.3705827263, -6571686.4915699577,
    -30854533.472396765, 149774871.27793476]


def half_order_sums(x):
    """sum_{j odd} e^-jx / sqrt(j) and sum_{m>=1} e^-2mx / sqrt(2m): term by term where
    e^-x <= 1/2, else the zeta expansion of Li_1/2(e^-t)."""
    odd = np.zeros_like(x)
    even = np.zeros_like(x)
    far = x >= math.log(2)
    y = np.exp(-x[far])
    power = np.ones_like(y)
    o = np.zeros_like(y)
    e = np.zeros_like(y)
    for n in range(1, 59):
        power *= y
        if n % 2:
            o += power / math.sqrt(n)
        else:
            e += power / math.sqrt(n)
    odd[far], even[far] = o, e
    near = ~far
    t = x[near]
    pole = 0.5 * np.sqrt(math.pi / t)
    o = pole.copy()
    e = pole.copy()
    for k in range(32):
        c = ZETA_HALF_MINUS_K[k] * (-1) ** k / math.factorial(k) * t ** k
        half = 2.0 ** (k - 0.5)
        o += c * (1 - half)
        e += c * half
    odd[near], even[near] = o, e
    return odd, even


def table(rows, form, shape):
    k, N0, eps0, e = 1.381e-23, 6.02e+23, 8.854e-12, 1.6e-19
    r1 = r2 = 10.0
    L = 100.0
    kT = k * 298.15 * 1e7
    H = 5e-13
    d = 0.1 + (100.0 - 0.1) / (rows - 1) * np.arange(rows)
    ic = 0.01
    kappa = (ic * N0 * 1000 * e ** 2 * 2 / (80 * eps0 * kT / 1e7)) ** 0.5 * 1e-9
    psi1, psi2 = 0.050, -0.020
    pi = math.pi
    if shape == 'sphere':
        vdw = -1 * H * r1 * r2 / (6 * d * (r1 + r2))
    elif shape == 'cylinder':
        vdw = -1 * L * (H / (24 * d ** 1.5)) * (2 * r1 * r2 / (r1 + r2)) ** 0.5
    else:
        S = pi * r1 ** 2
        vdw = -1 * S * (H / (12 * pi)) * (1 / d ** 2 + 1 / (d + 2 * L) ** 2 - 2 / (d + L) ** 2)
    x = kappa * d
    if form == 'bell':
        g1 = math.tanh(e * psi1 / (4 * kT / 1e7))
        g2 = math.tanh(e * psi2 / (4 * kT / 1e7))
        f1 = 64 * g1 * g2 * (ic / 1000) * N0 * kT / (kappa * 1e7) ** 2
        f2 = 2 * pi * r1 * r2 / (1e7 * (r1 + r2))
        rep = f1 * f2 * np.exp(-x) * (r1 + r2) / (r1 + r2 + d)
    else:
        eps = 80 * eps0
        s, p = psi1 ** 2 + psi2 ** 2, 2 * psi1 * psi2
        sign = 1 if form == 'constant_potential' else -1
        Reff = r1 * r2 / (r1 + r2)
        if shape == 'plate':
            per_area = eps * kappa * 1e9 / 2 * (sign * s * (1 - 1 / np.tanh(x)) + p / np.sinh(x))
            rep = per_area * S * 1e-18 * 1e7
        elif shape == 'sphere':
            y = np.exp(-x)
            rep = pi * eps * Reff * 1e-9 * (p * np.log((1 + y) / (1 - y)) +
                                             sign * s * np.log(1 - y * y)) * 1e7
        else:
            odd, even = half_order_sums(x)
            rep = (L * 1e-9 * eps * math.sqrt(2 * pi * Reff * kappa) *
                   (p * odd - sign * s * even) * 1e7)
    return np.column_stack([d, vdw, rep, vdw + rep])


def main():
    rows, form, shape, out = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    data = table(rows, form, shape)
    if out != '-':
        with open(out, 'w', encoding='utf-8-sig', newline='\n') as f:
            np.savetxt(f, data, fmt='%.4e', delimiter=',',
                       header='d(nm),vdW(erg),Electrostatic(erg),Total(erg)', comments='')


if __name__ == '__main__':
    main()
