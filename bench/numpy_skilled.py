#!/usr/bin/python3
r"""What a skilled numpy user writes in place of Veltrane, for timing: every quantity
vectorised, the rounding-sensitive forms taken as the model describes them (so that the values
agree with Veltrane's to 1e-14), a vectorised "%.4e" CSV writer that gives C's bytes, and a
sweep over a 2-D array of separations by sets, 500 sets at a time, with its characteristics.

Run it with the warm allocator of a notebook that has already made a few big arrays:
    GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=17179869184

The writer formats no number with Python: the five figures and the exponent come from numpy
arithmetic (a value within 1e-9 of a rounding tie goes to Python's correctly rounded "%.4e"),
the bytes from lookup tables, and a 13-byte field per number is squeezed to its text. For a
table of 1,000,001 rows by 4 it took 0.33 s where one "%"-formatting of the whole block took
1.2 s, numpy.savetxt 1.8 s and "\n".join of formatted rows 2.5 s (one shared machine).

usage: numpy_skilled.py CASE csv OUT       the table of 1,000,001 rows of CASE as a CSV file
       numpy_skilled.py CASE table         the table only; prints its time on stderr
       numpy_skilled.py sweep [SETS_PER_AXIS]   the sweep (100: 10,000 sets)
       numpy_skilled.py cases              the cases, one a line: NAME and Veltrane's words
       numpy_skilled.py selftest           the CSV writer against C's snprintf
"""
import math
import sys
import time

import numpy as np

# --- the cases ----------------------------------------------------------------------------

# Fourteen tables of 1,000,001 rows (0.1 to 100 nm), erg: every shape, every double-layer form,
# a 2:1 salt, the steric term and both repulsions. Each is the starting case plus its words.
LARGEST = {'max_d': 100, 'step': 0.0000999}
CASES = {
    'sphere': {},
    'sphere_bell': {'double_layer': 'bell'},
    'sphere_potential': {'double_layer': 'constant_potential', 'zeta2': -20},
    'sphere_charge': {'double_layer': 'constant_charge'},
    'sphere_salt': {'electrolyte': 'salt', 'cation_valence': 2},
    'sphere_steric': {'repulsion': 'steric'},
    'sphere_both': {'repulsion': 'both'},
    'cylinder': {'shape': 'cylinder'},
    'cylinder_potential': {'shape': 'cylinder', 'double_layer': 'constant_potential',
                           'zeta2': -20},
    'cylinder_steric': {'shape': 'cylinder', 'repulsion': 'steric'},
    'plate': {'shape': 'plate'},
    'plate_charge': {'shape': 'plate', 'double_layer': 'constant_charge', 'zeta2': -20},
    'sphere_plate': {'shape': 'sphere-plate'},
    'sphere_plate_steric': {'shape': 'sphere-plate', 'repulsion': 'steric'},
}

DEFAULTS = {
    'shape': 'sphere', 'repulsion': 'electrostatic', 'double_layer': 'superposition',
    'electrolyte': 'ions', 'radius1': 10.0, 'radius2': 10.0, 'length': 100.0, 'Hamaker': 5.0,
    'temperature_c': 25.0, 'ion_conc': 0.01, 'cation_valence': 1, 'anion_valence': 1,
    'dielectric': 80.0, 'zeta': 50.0, 'zeta2': None, 'solvent_MW': 72.0,
    'dispersant_MW': 10000.0, 'adl_thickness': 2.5, 'adl_conc': 15.0, 'interaction': 0.4,
    'min_d': 0.1, 'max_d': 20.0, 'step': 0.1, 'unit': 'erg',
}

k_B, N0, eps0, e_charge = 1.381e-23, 6.02e+23, 8.854e-12, 1.6e-19
pi = 3.141592653589793


def words(name):
    """The case as veltrane-table's words."""
    return ['%s=%s' % item for item in dict(CASES[name], **LARGEST).items()]


def header(case):
    repulsion = {'electrostatic': ['Electrostatic'], 'steric': ['Steric'],
                 'both': ['Electrostatic', 'Steric']}[case['repulsion']]
    unit = case['unit']
    return ','.join(['d(nm)'] + ['%s(%s)' % (c, unit) for c in ['vdW'] + repulsion + ['Total']])


def grid(case):
    """The separations as Veltrane lays them: the divisions rounded half to even."""
    n = int(np.rint((case['max_d'] - case['min_d']) / case['step'])) + 1
    return case['min_d'] + case['step'] * np.arange(n, dtype=np.float64)


# --- the scalars of a case, once ---------------------------------------------------------

class Scalars:
    def __init__(self, case):
        c = case
        self.kT = k_B * (c['temperature_c'] + 273.15) * 1e7
        self.H = c['Hamaker'] * 1e-13
        self.divisor = self.kT if c['unit'] == 'kT' else 1.0
        zp, zm = c['cation_valence'], c['anion_valence']
        zeta = c['zeta']
        zeta2 = zeta if c['zeta2'] is None else c['zeta2']
        ic, diel, kT = c['ion_conc'], c['dielectric'], self.kT

        def gamma(z, zeta_):
            return math.tanh(z * e_charge * (zeta_ / 1000) / (2 * kT / 1e7) / 2)

        def kappa_of(squares):
            return math.sqrt(ic * N0 * 1000 * (e_charge * e_charge) * squares /
                             (diel * eps0 * kT / 1e7)) * 1e-9

        if c['electrolyte'] == 'salt' and zp != zm:
            g = math.gcd(zp, zm)
            squares = (zm // g) * zp * zp + (zp // g) * zm * zm
            self.kappa = kappa_of(squares)
            if (zp, zm) not in ((2, 1), (1, 2)):
                raise ValueError('only the 2:1 and 1:2 salts are written here')

            def far_field(y0):
                if zp == 1:
                    return -far_field_2_1(-y0)
                return far_field_2_1(y0)

            y = lambda zeta_: e_charge * (zeta_ / 1000) / (kT / 1e7)
            Y1 = far_field(y(zeta))
            Y2 = Y1 if zeta2 == zeta else far_field(y(zeta2))
            self.prefactor = 2 * squares * (ic / 1000) * N0 * kT * Y1 * Y2
        else:
            self.kappa = kappa_of(zp * zp + zm * zm)
            g1, g2 = gamma(zp, zeta), gamma(zm, zeta)
            if zeta2 == zeta:
                self.prefactor = 64 * g1 * g2 * (ic / 1000) * N0 * kT
            else:
                across = (g1 * gamma(zm, zeta2) + g2 * gamma(zp, zeta2)) / 2
                self.prefactor = 64 * across * 1.0 * (ic / 1000) * N0 * kT
        self.psi1, self.psi2 = zeta / 1000, zeta2 / 1000
        self.epsilon = diel * eps0
        r1, r2 = c['radius1'], c['radius2']
        self.R1, self.R2 = r1 + c['adl_thickness'], r2 + c['adl_thickness']
        self.S = pi * (r1 * r1) if c['shape'] == 'plate' else 0.0


def far_field_2_1(y0):
    if y0 <= 1:
        u0 = math.sqrt((2 * math.exp(y0) + 1) / 3)
        return 4 * math.expm1(y0) / ((u0 + 1) * (u0 + 1))
    a = math.exp(-y0)
    w = math.sqrt(3 * a / (2 + a))
    return 6 * (1 - w) / (1 + w)


def mixing_factor(adl_conc, solvent_MW, dispersant_MW, chi):
    """Flory-Huggins M with its near-cancelling logarithms through log1p (dilute layers)."""
    phi2 = adl_conc / 100
    phi1 = 1 - phi2
    ln_overlap = math.log1p(-2 * phi2) if phi2 < 0.25 else math.log((100 - 2 * adl_conc) / 100)
    ratio = phi2 / phi1
    ln_change = (math.log1p(-(ratio * ratio)) if phi2 < 0.25
                 else ln_overlap - 2 * math.log(phi1))
    per_solvent = phi1 * ln_change - phi2 * ln_overlap - 2 * chi * (phi2 * phi2)
    return per_solvent / solvent_MW + 2 * (phi2 / dispersant_MW) * math.log(2)


# --- the columns -------------------------------------------------------------------------

def attraction(case, q, d):
    r1, r2, L = case['radius1'], case['radius2'], case['length']
    shape = case['shape']
    if shape == 'sphere':
        return (-1 * q.H * r1 * r2 / (6 * (r1 + r2)) / q.divisor) / d
    if shape == 'sphere-plate':
        return (-1 * q.H * r1 / 6 / q.divisor) / d
    if shape == 'cylinder':
        strength = -1 * L * q.H * math.sqrt(2 * r1 * r2 / (r1 + r2)) / 24 / q.divisor
        return strength / (d * np.sqrt(d))
    # Two slabs over one denominator, which has no difference in it.
    strength = -1 * q.S * (q.H / (12 * pi)) / q.divisor
    d_L = d + L
    per_product = 1 / (d * d_L * (d + 2 * L))
    L2 = L * L
    return strength * ((6 * L2 * (d_L * d_L) - 2 * L2 * L2) * per_product * per_product)


def superposition_contact(case, q):
    r1, r2, L = case['radius1'], case['radius2'], case['length']
    kc = q.kappa * 1e7
    shape = case['shape']
    if shape == 'sphere':
        return q.prefactor / (kc * kc) * (2 * pi * r1 * r2 / (1e7 * (r1 + r2)))
    if shape == 'sphere-plate':
        return q.prefactor / (kc * kc) * (2 * pi * r1 / 1e7)
    if shape == 'cylinder':
        return (L * 1e-07 * (q.prefactor / kc ** 1.5) *
                math.sqrt(2 * pi * r1 * r2 / (1e7 * (r1 + r2))))
    return q.S * 1e-14 * (q.prefactor / kc)


def half_order_tables():
    """Coefficients of x^k of the regular parts of the two half-order sums near contact:
    zeta(1/2 - k) (-1)^k / k! times (1 - 2^(k - 1/2)), 2^(k - 1/2) and (1 - 2^(k + 1/2))."""
    zeta_half = [  # zeta(1/2 - k), k = 0 ... 31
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
    odd, even, alternating = [], [], []
    factorial = 1.0
    for k, z in enumerate(zeta_half):
        if k:
            factorial *= k
        c = z * (1.0 if k % 2 == 0 else -1.0) / factorial
        half = math.ldexp(math.sqrt(0.5), k)
        odd.append(c * (1 - half))
        even.append(c * half)
        alternating.append(c * (1 - 2 * half))
    return odd, even, alternating


HALF_ODD, HALF_EVEN, HALF_ALTERNATING = half_order_tables()
INVERSE_ROOT = [0.0] + [1 / math.sqrt(n) for n in range(1, 65)]


def horner(coefficients, x):
    total = np.zeros_like(x)
    for c in reversed(coefficients):
        total = total * x + c
    return total


def linear_bracket(shape, s, p, q2, x, y):
    """The constant-potential bracket of the shape (s = psi1^2 + psi2^2, p = 2 psi1 psi2,
    q2 = (psi1 - psi2)^2), as written where y <= 1/2 and rearranged about its pole nearer."""
    far = y <= 0.5
    out = np.empty_like(x)
    yf, xn, yn = y[far], x[~far], y[~far]
    if shape == 'plate':
        out[far] = yf * (p - s * yf) / (1 - yf * yf)
        out[~far] = s * yn / (1 + yn) - q2 * (0.5 / np.sinh(xn))
    elif shape in ('sphere', 'sphere-plate'):
        out[far] = p * np.log1p(2 * yf / (1 - yf)) + s * np.log1p(-(yf * yf))
        out[~far] = 2 * s * np.log1p(yn) + q2 * np.log(np.tanh(0.5 * xn))
    else:
        # Veltrane stops the sums at the first power below 2^-56 of y^2, which for y = e^-x is
        # the power 2 + 56 ln 2 / x or so: the values are put in order of the terms they
        # need, so that each power works on a leading slice of them.
        x_far = x[far]
        needed = np.minimum(np.floor(2 + 56 * math.log(2) / x_far).astype(np.int64) + 2, 64)
        order = np.argsort(-needed, kind='stable')
        y_sorted = yf[order]
        last = y_sorted * y_sorted * 2.0 ** -56
        counts = np.searchsorted(-needed[order], -np.arange(1, 65), side='right')
        odd = np.zeros_like(yf)
        even = np.zeros_like(yf)
        power = np.ones_like(yf)
        for n in range(1, 65):
            live = counts[n - 1]
            if live == 0:
                break
            power[:live] *= y_sorted[:live]
            term = np.where(power[:live] < last[:live], 0.0, power[:live] * INVERSE_ROOT[n])
            if n % 2:
                odd[:live] += term
            else:
                even[:live] += term
        odd[order], even[order] = odd.copy(), even.copy()
        out[far] = p * odd - s * even
        pole = 0.5 * np.sqrt(pi / xn)
        out[~far] = s * horner(HALF_ALTERNATING, xn) - q2 * (pole + horner(HALF_ODD, xn))
    return out


def electrostatic(case, q, d):
    form = case['double_layer']
    decay = np.exp(-d * q.kappa)
    if form == 'superposition' or (form == 'bell' and case['shape'] == 'sphere-plate'):
        return (superposition_contact(case, q) / q.divisor) * decay
    if form == 'bell':
        radius_sum = case['radius1'] + case['radius2']
        return (superposition_contact(case, q) / q.divisor) * decay * (radius_sum /
                                                                     (radius_sum + d))
    sign = 1.0 if form == 'constant_potential' else -1.0
    other = q.psi2 * sign
    s, p = q.psi1 * q.psi1 + q.psi2 * q.psi2, 2 * q.psi1 * other
    q2 = (q.psi1 - other) ** 2
    r1, r2, L, shape = case['radius1'], case['radius2'], case['length'], case['shape']
    R_eff = r1 * r2 / (r1 + r2)
    if shape == 'sphere':
        scale = pi * q.epsilon * (R_eff * 1e-9) * 1e7
    elif shape == 'sphere-plate':
        scale = pi * q.epsilon * (r1 * 1e-9) * 1e7
    elif shape == 'cylinder':
        scale = (L * 1e-9) * q.epsilon * math.sqrt(2 * pi * R_eff * q.kappa) * 1e7
    else:
        scale = q.epsilon * (q.kappa / 1e-9) * (q.S * (1e-9 * 1e-9)) * 1e7
    return (sign * scale / q.divisor) * linear_bracket(shape, s, p, q2, d * q.kappa, decay)


def angle_minus_sine(t):
    """t - sin t, by its series below t = 1 where the difference loses its digits."""
    c = [1.0 / 6, -1.0 / 120, 1.0 / 5040, -1.0 / 362880, 1.0 / 39916800, -1.0 / 6227020800,
         1.0 / 1307674368000, -1.0 / 355687428096000, 1.0 / 121645100408832000]
    t2 = t * t
    series = np.full_like(t, c[8])
    for k in range(7, -1, -1):
        series = series * t2 + c[k]
    return np.where(t >= 1, t - np.sin(t), t * t2 * series)


def steric(case, q, d):
    r1, r2, L, a = case['radius1'], case['radius2'], case['length'], case['adl_thickness']
    M = mixing_factor(case['adl_conc'], case['solvent_MW'], case['dispersant_MW'],
                      case['interaction'])
    per_volume = N0 * q.kT * M / q.divisor
    shape = case['shape']
    R1, R2 = q.R1, q.R2
    volume = np.zeros_like(d)
    inside = ~(d > 2 * a)
    di = d[inside]
    if shape == 'plate':
        volume[inside] = 1e-21 * q.S * (2 * a - di)
        volume[2 * a - d <= 0] = 0.0
    elif shape == 'sphere-plate':
        s = 2 * a - di
        volume[inside] = np.where(s <= 0, 0.0, 1e-21 * (pi / 3) * (s * s * (3 * R1 - s)))
    else:
        # The cap heights from the overlap depth, which has no difference of radii in it.
        delta = 2 * a - di
        per_2D = 1 / (2 * (r1 + r2 + di))
        s1 = delta * ((2 * r2 + di) * per_2D)
        s2 = delta * ((2 * r1 + di) * per_2D)
        if shape == 'sphere':
            volume[inside] = 1e-21 * (pi / 3) * (s1 * s1 * (3 * R1 - s1) + s2 * s2 * (3 * R2 - s2))
        else:
            half_chord = np.sqrt(s1 * (2 * r1 + di + s2))
            segments = (R1 * R1 * angle_minus_sine(2 * np.arctan2(half_chord, R1 - s1)) / 2 +
                        R2 * R2 * angle_minus_sine(2 * np.arctan2(half_chord, R2 - s2)) / 2)
            volume[inside] = 1e-21 * L * segments
    return volume * per_volume


def case_of(**words_):
    case = dict(DEFAULTS)
    case.update(words_)
    case['shape'] = case['shape'].replace('_', '-')
    return case


def terms(d, case):
    """The energy terms at the separations d (nm): van der Waals and the repulsion(s)."""
    q = Scalars(case)
    columns = [attraction(case, q, d)]
    if case['repulsion'] in ('electrostatic', 'both'):
        columns.append(electrostatic(case, q, d))
    if case['repulsion'] in ('steric', 'both'):
        columns.append(steric(case, q, d))
    return columns


def add_terms(columns, out):
    """The total, the terms added in column order ((vdW + electrostatic) + steric), into out."""
    np.add(columns[0], columns[1], out=out)
    for column in columns[2:]:
        np.add(out, column, out=out)
    return out


def energy(d, **words_):
    """The columns at the separations d (nm): van der Waals, the repulsion(s), the total."""
    columns = terms(d, case_of(**words_))
    return columns + [add_terms(columns, np.empty_like(d))]


def table(name):
    """The table of the named case (1,000,001 rows), rows x columns, and its header."""
    case = case_of(**dict(CASES[name], **LARGEST))
    d = grid(case)
    columns = terms(d, case)
    # In column order, as Veltrane's table is: each column is one contiguous copy, and the
    # total is added straight into its own.
    out = np.empty((d.size, len(columns) + 2), order='F')
    out[:, 0] = d
    for c, column in enumerate(columns):
        out[:, c + 1] = column
    add_terms(columns, out[:, -1])
    return out, header(case)


# --- "%.4e" for a whole array at once ---------------------------------------------------

# 10^j as the nearest double, j = 0 ... 308 (Python's int to float rounds correctly).
TEN = np.array([float(10 ** j) for j in range(309)])
# The five mantissa digits of m = 0 ... 99999 and the exponent's text of e = -400 ... 400
# (sign, hundreds or nothing, tens, units), as bytes; 0 marks a byte left out.
DIGITS = (np.indices((10,) * 5, dtype=np.uint8).reshape(5, -1).T + ord('0')).copy()
EXPONENTS = np.frombuffer(b''.join(
    (b'-' if e < 0 else b'+') + (b'%d' % (abs(e) // 100) if abs(e) >= 100 else b'\0') +
    b'%02d' % (abs(e) % 100) for e in range(-400, 401)), np.uint8).reshape(-1, 4)


def five_figures(values):
    """Mantissa digits m (10000 to 99999, or 0 for zero) and decimal exponent e of each value,
    as C's "%.4e" rounds them (to nearest, ties to even, on the exact binary value). The
    scaled value a 10^(4 - e) is a product or quotient with the nearest double to a power of
    ten, within about a unit in its last place (1.5e-11); where it lies within 1e-9 of a tie
    (or the value is zero, subnormal or not finite) the value goes through Python's correctly
    rounded formatting instead."""
    a = np.abs(values)
    normal = (a >= 2.2250738585072014e-308) & (a <= 1.7976931348623157e308)
    safe = np.where(normal, a, 1.0)
    e = np.floor(np.log10(safe)).astype(np.int64)

    def scaled_by(a_, e_):
        k = 4 - e_
        # (np.maximum and np.minimum: np.clip of integers is many times slower)
        return (a_ * TEN[np.minimum(np.maximum(k, 0), 308)] /
                TEN[np.minimum(np.maximum(-k, 0), 308)])

    scaled = scaled_by(safe, e)
    m = np.floor(scaled + 0.5)
    # log10 may be one off beside a power of ten; a tie at either exponent (99999.5 before the
    # exponent moves up) is doubtful, and so is a power beyond the table.
    doubtful = ~normal | (np.abs(scaled - np.floor(scaled) - 0.5) < 1e-9) | (e < -304)
    off = np.flatnonzero((m >= 100000) | (m < 10000))
    if off.size:
        e[off] += np.where(m[off] >= 100000, 1, -1)
        again = scaled_by(safe[off], e[off])
        m[off] = np.floor(again + 0.5)
        doubtful[off] |= np.abs(again - np.floor(again) - 0.5) < 1e-9
        doubtful[off] |= (m[off] >= 100000) | (m[off] < 10000)
    m = m.astype(np.int64)
    # Zeros (the steric column beyond the layers' reach) are "0.0000e+00" with their sign.
    zeros = a == 0
    m[zeros] = 0
    e[zeros] = 0
    doubtful &= ~zeros
    for i in np.flatnonzero(doubtful):
        v = float(values[i])
        if not math.isfinite(v):
            raise ValueError('%r has no five-figure form in the table' % v)
        text = '%.4e' % abs(v)
        m[i] = int(text[0] + text[2:6])
        e[i] = int(text[7:])
    return m, e


def csv_rows(data):
    """The rows of `data` as C's "%.4e" writes each number, "," between, a line feed after
    each row, as bytes."""
    rows, columns = data.shape
    values = data.ravel()
    m, e = five_figures(values)
    # A fixed field of 13 bytes per number, 0 where a byte is left out (the sign of a
    # positive number, the hundreds of a two-digit exponent), squeezed out at the end.
    field = np.empty((values.size, 13), dtype=np.uint8)
    field[:, 0] = np.signbit(values) * ord('-')
    digits = DIGITS[m]
    field[:, 1] = digits[:, 0]
    field[:, 2] = ord('.')
    field[:, 3:7] = digits[:, 1:]
    field[:, 7] = ord('e')
    field[:, 8:12] = EXPONENTS[e + 400]
    separators = field[:, 12].reshape(rows, columns)
    separators[:, :-1] = ord(',')
    separators[:, -1] = ord('\n')
    flat = field.ravel()
    return flat[flat != 0].tobytes()


def csv_bytes(data, header_line, block=32768):
    """The CSV file of `data` (rows x columns) as Veltrane writes it: the UTF-8 mark, the
    header, then the rows. A block of rows at a time, so that the work stays in the cache."""
    parts = [b'\xef\xbb\xbf' + header_line.encode() + b'\n']
    parts += [csv_rows(data[begin:begin + block]) for begin in range(0, data.shape[0], block)]
    return b''.join(parts)


def write_csv(path, data, header_line):
    with open(path, 'wb') as f:
        f.write(csv_bytes(data, header_line))


def selftest():
    """The writer against the C library's snprintf on the awkward values: exact ties at the
    fifth figure, values beside each power of ten, the ends of the exponent range (two and
    three digits), zeros of both signs, subnormals, and random values of every size."""
    import ctypes
    libc = ctypes.CDLL('libc.so.6')
    buffer = ctypes.create_string_buffer(64)

    def c_format(v):
        libc.snprintf(buffer, 64, b'%.4e', ctypes.c_double(v))
        return buffer.value

    rng = np.random.default_rng(5)
    ties = [(m + 0.5) * 2.0 ** -s for m in range(10000, 10400) for s in (0, 1, 2, 3)]
    ties += [(m + 0.5) * 10.0 ** p for m in range(10000, 100000, 997) for p in range(-6, 6)]
    powers = [10.0 ** p for p in range(-307, 309)]
    beside = [np.nextafter(v, 0) for v in powers] + [np.nextafter(v, np.inf) for v in powers]
    nines = [9.99995 * 10.0 ** p for p in range(-300, 300)]
    nines += [np.nextafter(v, 0) for v in nines] + [np.nextafter(v, np.inf) for v in nines]
    special = [0.0, -0.0, 5e-324, 2.2250738585072014e-308, 2.225073858507201e-308,
               1.7976931348623157e308, 0.1, 0.10005, 0.100005, 99999.5, 12344.5, 12345.5]
    random = np.ldexp(rng.random(200000) + 0.5, rng.integers(-1070, 1020, 200000))
    values = np.array(ties + powers + beside + nines + special + list(random))
    values = np.concatenate([values, -values])
    values = values[: values.size // 2 * 2].reshape(-1, 2)
    ours = csv_bytes(values, 'a,b').split(b'\n')[1:-1]
    failures = 0
    for row, line in zip(values, ours):
        theirs = c_format(row[0]) + b',' + c_format(row[1])
        if line != theirs:
            failures += 1
            if failures <= 5:
                print('%r: %s, C gives %s' % (tuple(row), line.decode(), theirs.decode()),
                      file=sys.stderr)
    print('five-figure writer against snprintf: %d values, %d rows differ'
          % (values.size, failures), file=sys.stderr)
    return failures == 0


# --- the sweep ---------------------------------------------------------------------------

SWEEP = {'unit': 'kT', 'min_d': 0.01, 'max_d': 20, 'step': 0.01}
SWEEP_WORDS = ['unit=kT', 'min_d=0.01', 'max_d=20', 'step=0.01',
               '--sweep', 'ion_conc=1e-4:0.1:100:log', '--sweep', 'zeta=1:100:100']


def sweep_axes(per_axis=100):
    """The axes of `--sweep ion_conc=1e-4:0.1:100:log --sweep zeta=1:100:100` (the log axis
    by numpy's geomspace, which may differ from veltrane-table's in the last bit; the checks
    hand these same values to veltrane.sweep)."""
    return np.geomspace(1e-4, 0.1, per_axis), np.linspace(1, 100, per_axis)


# tanh-sinh nodes on [-1, 1] and exp-sinh nodes on [0, inf), step 1/16.
_t = np.arange(-3.5, 3.5 + 1 / 32, 1 / 16)
TS_NODES = np.tanh(pi / 2 * np.sinh(_t))
TS_WEIGHTS = (1 / 16) * (pi / 2 * np.cosh(_t)) / np.cosh(pi / 2 * np.sinh(_t)) ** 2
_t = np.arange(-4.5, 4 + 1 / 32, 1 / 16)
ES_NODES = np.exp(pi / 2 * np.sinh(_t))
ES_WEIGHTS = (1 / 16) * (pi / 2 * np.cosh(_t)) * ES_NODES


def sweep_characteristics(ion_conc, zeta, chunk=500):
    """Barrier, secondary minimum (energy and separation), Debye length and log10 W of two
    spheres (kT, superposition) for every pair ion_conc[i], zeta[i] (1-D arrays of one
    length), 500 sets at a time as 2-D arrays of sets by separations. The extrema are found
    on the grid and refined by Newton's method on the slope; W is Fuchs' integral by
    tanh-sinh quadrature split about the barrier and exp-sinh beyond."""
    case = case_of(**SWEEP)
    d = grid(case)
    r1, r2 = case['radius1'], case['radius2']
    R = r1 + r2
    out = {key: np.full(ion_conc.size, np.nan) for key in (
        'barrier_energy', 'barrier_separation', 'secondary_minimum_energy',
        'secondary_minimum_separation', 'debye_length', 'log10_stability_ratio')}
    kT = k_B * (case['temperature_c'] + 273.15) * 1e7
    A = -1 * (case['Hamaker'] * 1e-13) * r1 * r2 / (6 * (r1 + r2)) / kT
    for begin in range(0, ion_conc.size, chunk):
        c, z = ion_conc[begin:begin + chunk], zeta[begin:begin + chunk]
        gamma = np.tanh(1 * e_charge * (z / 1000) / (2 * kT / 1e7) / 2)
        kappa = np.sqrt(c * N0 * 1000 * (e_charge * e_charge) * 2 /
                        (80.0 * eps0 * kT / 1e7)) * 1e-9
        kc = kappa * 1e7
        contact = ((64 * gamma * gamma * (c / 1000) * N0 * kT) / (kc * kc) *
                   (2 * pi * r1 * r2 / (1e7 * (r1 + r2)))) / kT
        C, K = contact[:, None], kappa[:, None]

        def u(h):
            return A / h + C * np.exp(-h * K)

        total = u(d[None, :])
        rising = total[:, 1:] > total[:, :-1]
        turn = rising[:, :-1] != rising[:, 1:]
        maxima = turn & rising[:, :-1]
        minima = turn & ~rising[:, :-1]
        inner = total[:, 1:-1]
        top = np.argmax(np.where(maxima, inner, -np.inf), axis=1)
        has_top = maxima.any(axis=1)
        beyond = minima & (np.arange(inner.shape[1])[None, :] > top[:, None])
        bottom = np.argmin(np.where(beyond, inner, np.inf), axis=1)
        has_bottom = beyond.any(axis=1) & has_top
        rows = np.arange(c.size)

        def newton(h):
            for _ in range(8):
                decay = C[:, 0] * np.exp(-h * K[:, 0])
                slope = -A / (h * h) - K[:, 0] * decay
                curvature = 2 * A / (h * h * h) + K[:, 0] * K[:, 0] * decay
                h = h - slope / curvature
            return h

        peak_at = newton(d[top + 1])
        peak = A / peak_at + C[:, 0] * np.exp(-peak_at * K[:, 0])
        well_at = newton(d[bottom + 1])
        well = A / well_at + C[:, 0] * np.exp(-well_at * K[:, 0])
        # A barrier and the minimum beyond it that differ by no more than half a unit in the
        # third figure of the larger are a wiggle of the curve, and Veltrane drops both.
        larger = np.maximum(np.abs(peak), np.abs(well))
        with np.errstate(divide='ignore'):
            rounding = 0.5 * 10.0 ** (np.floor(np.log10(larger)) - 2)
        wiggle = has_bottom & (peak - well <= rounding)
        has_top &= ~wiggle
        has_bottom &= ~wiggle
        part = slice(begin, begin + c.size)
        out['barrier_energy'][part] = np.where(has_top, peak, np.nan)
        out['barrier_separation'][part] = np.where(has_top, peak_at, np.nan)
        out['secondary_minimum_energy'][part] = np.where(has_bottom, well, np.nan)
        out['secondary_minimum_separation'][part] = np.where(has_bottom, well_at, np.nan)
        out['debye_length'][part] = 1 / kappa

        # W: the integrand scaled by exp(-peak); cuts at 0, R, the barrier and 4 and 16 of
        # its widths either side (a cut that is missing is R again: an empty interval).
        shift = np.where(has_top, np.maximum(peak, 0.0), 0.0)
        width = 1 / np.sqrt(np.abs(2 * A / peak_at ** 3 + kappa ** 2 * C[:, 0] *
                                   np.exp(-peak_at * kappa)))
        cuts = [np.zeros_like(c), np.full_like(c, R)]
        for offset in (0, -16, -4, 4, 16):
            at = peak_at + offset * width
            cuts.append(np.where(has_top & (at > 0), at, R))
        cuts = np.sort(np.stack(cuts, axis=1), axis=1)
        S = shift[:, None]

        def integrand(h):
            with np.errstate(divide='ignore', over='ignore', under='ignore',
                             invalid='ignore'):
                values = np.exp(u(h) - S) / (h + R) ** 2
            return np.where(np.isnan(values), 0.0, values)

        integral = np.zeros_like(c)
        for j in range(cuts.shape[1] - 1):
            a, b = cuts[:, j:j + 1], cuts[:, j + 1:j + 2]
            half = (b - a) / 2
            integral += half[:, 0] * (integrand(a + half * (1 + TS_NODES[None, :])) @ TS_WEIGHTS)
        integral += integrand(cuts[:, -1:] + ES_NODES[None, :]) @ ES_WEIGHTS
        out['log10_stability_ratio'][part] = (shift + np.log(R * integral)) / math.log(10)
    return out


def sweep_grid(per_axis=100):
    """The sweep of per_axis concentrations by per_axis potentials, each characteristic as
    an array of (concentrations, potentials)."""
    concentrations, zetas = sweep_axes(per_axis)
    c, z = np.meshgrid(concentrations, zetas, indexing='ij')
    out = sweep_characteristics(c.ravel(), z.ravel())
    return {key: value.reshape(per_axis, per_axis) for key, value in out.items()}


def main():
    what = sys.argv[1]
    if what == 'selftest':
        sys.exit(0 if selftest() else 1)
    if what == 'cases':
        for name in CASES:
            print(name, ' '.join(words(name)))
        return
    if what == 'sweep':
        per_axis = int(sys.argv[2]) if len(sys.argv) > 2 else 100
        t0 = time.perf_counter()
        sweep_grid(per_axis)
        print('sweep %.4f s' % (time.perf_counter() - t0), file=sys.stderr)
        return
    t0 = time.perf_counter()
    data, header_line = table(what)
    t1 = time.perf_counter()
    if len(sys.argv) > 2 and sys.argv[2] == 'csv':
        write_csv(sys.argv[3], data, header_line)
    else:
        print('table %.4f s' % (t1 - t0), file=sys.stderr)


if __name__ == '__main__':
    main()
