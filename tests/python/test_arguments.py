"""The Python module's arguments as users give them: numbers of every kind and shape, and
objects that are no numbers at all. Every call computes what a loop of single calls computes,
or raises TypeError or ValueError naming the argument; nothing crashes the interpreter."""
import decimal
import fractions
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy
import pytest
from hypothesis import HealthCheck, given, settings, strategies as st
from hypothesis.extra import numpy as hnp

import veltrane

SETTINGS = settings(max_examples=60, deadline=None,
                    suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])

# A real field, a real field whose range is narrow, a field the window takes as whole numbers
# but scripts as measured reals, and a whole-number field.
FIELDS = {'radius1': float, 'ion_conc': float, 'zeta': float, 'cation_valence': int}

SWEEP_KEYS = ('barrier_energy', 'barrier_separation', 'secondary_minimum_energy',
              'secondary_minimum_separation', 'debye_length', 'overlap_onset',
              'stability_ratio', 'log10_stability_ratio')


def plain_number(value):
    """The Python float or int a numeric value stands for, or None where it is none."""
    if isinstance(value, (bool, numpy.bool_, complex, numpy.complexfloating, str, bytes)):
        return None
    if isinstance(value, numpy.ndarray):
        return plain_number(value[()]) if value.ndim == 0 else None
    if isinstance(value, (int, numpy.integer)):
        return int(value)
    if isinstance(value, (float, numpy.floating, fractions.Fraction, decimal.Decimal)):
        return float(value)
    return None


def sweep_row(characteristics):
    def pick(extremum, key):
        return math.nan if extremum is None else extremum[key]

    def number(value):
        return math.nan if value is None else value

    c = characteristics
    return {
        'barrier_energy': pick(c['barrier'], 'energy'),
        'barrier_separation': pick(c['barrier'], 'separation'),
        'secondary_minimum_energy': pick(c['secondary_minimum'], 'energy'),
        'secondary_minimum_separation': pick(c['secondary_minimum'], 'separation'),
        'debye_length': number(c['debye_length']),
        'overlap_onset': number(c['overlap_onset']),
        'stability_ratio': number(c['stability_ratio']),
        'log10_stability_ratio': number(c['log10_stability_ratio']),
    }


def outcome(function, **arguments):
    """The result of a call, or the kind of error it raised; any other exception fails."""
    try:
        return function(**arguments)
    except (TypeError, ValueError) as error:
        return error


def same(a, b):
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, str) or a is None:
        return a == b
    return numpy.array_equal(a, b, equal_nan=True)


# Numbers and non-numbers of many types, each a candidate for a single value.
NUMERIC_DTYPES = st.sampled_from([numpy.float64, numpy.float32, numpy.float16, numpy.int64,
                                  numpy.int32, numpy.int8, numpy.uint64, numpy.uint8,
                                  numpy.bool_, numpy.complex128])
scalars = st.one_of(
    st.floats(allow_nan=True, allow_infinity=True),
    st.floats(min_value=1e-3, max_value=200),
    st.integers(min_value=-2**70, max_value=2**70),
    st.integers(min_value=-80, max_value=80),
    st.sampled_from([True, False, None, 10 ** 400, 'ten', '10', b'10', 10 + 0j, 10 + 5j,
                     fractions.Fraction(21, 2), decimal.Decimal('12.5'), object()]),
    st.builds(lambda dtype, x: dtype(x), NUMERIC_DTYPES, st.integers(min_value=0, max_value=90)),
    st.builds(lambda x: numpy.array(x), st.floats(min_value=0.5, max_value=90)),
)
arrays = st.builds(
    lambda dtype, ints: ints.astype(dtype), NUMERIC_DTYPES,
    hnp.arrays(dtype=numpy.int64, shape=hnp.array_shapes(min_dims=0, max_dims=3, min_side=0,
                                                          max_side=3),
               elements=st.integers(min_value=0, max_value=60)))
values = st.one_of(scalars, arrays,
                   st.lists(scalars, max_size=3), st.lists(scalars, max_size=3).map(tuple),
                   st.lists(st.lists(st.floats(1, 50), max_size=2), min_size=1, max_size=2),
                   st.builds(range, st.integers(0, 40), st.integers(0, 44)),
                   st.binary(max_size=3).map(bytearray))


@SETTINGS
@given(name=st.sampled_from(sorted(FIELDS)), value=values)
def test_single_case_functions_compute_a_number_as_the_plain_number_or_refuse(name, value):
    for function in (veltrane.characteristics, veltrane.energy_table, veltrane.ccc):
        if function is veltrane.ccc and name == 'ion_conc':
            continue
        result = outcome(function, **{name: value})
        if isinstance(result, Exception):
            # The one refusal that is about the case and not a value: no concentration found.
            if not str(result).startswith('no critical coagulation concentration: '):
                assert name in str(result), result
            assert '\n' not in str(result) and len(str(result)) < 400
            continue
        # Only a real number, or a 0-d array of one, is a single number.
        number = plain_number(value)
        assert number is not None, (value, result)
        assert same(result, function(**{name: FIELDS[name](number)}))


@SETTINGS
@given(name=st.sampled_from(sorted(FIELDS)), value=values)
def test_sweep_equals_a_loop_of_single_calls_or_refuses(name, value):
    result = outcome(veltrane.sweep, **{name: value})
    if isinstance(result, Exception):
        assert name in str(result) or 'no values' in str(result), result
        assert '\n' not in str(result) and len(str(result)) < 400
        return
    single = plain_number(value)
    if single is not None and not isinstance(value, numpy.ndarray) or (
            isinstance(value, numpy.ndarray) and value.ndim == 0):
        assert all(result[k].shape == () for k in SWEEP_KEYS)
        expected = [sweep_row(veltrane.characteristics(**{name: FIELDS[name](single)}))]
        got = [{k: result[k][()] for k in SWEEP_KEYS}]
    else:
        items = list(value)
        assert items and all(plain_number(item) is not None for item in items), (value, result)
        assert all(result[k].shape == (len(items),) for k in SWEEP_KEYS)
        expected = [sweep_row(veltrane.characteristics(**{name: FIELDS[name](plain_number(v))}))
                    for v in items]
        got = [{k: result[k][i] for k in SWEEP_KEYS} for i in range(len(items))]
    assert same(got, expected)


@SETTINGS
@given(value=values)
def test_energy_at_separations_equals_a_loop_of_single_separations_or_refuses(value):
    result = outcome(veltrane.energy, separations=value)
    if isinstance(result, Exception):
        assert 'separation' in str(result), result
        assert '\n' not in str(result) and len(str(result)) < 400
        return
    single = plain_number(value)
    if isinstance(value, numpy.ndarray) and value.ndim == 0 or (
            single is not None and not isinstance(value, numpy.ndarray)):
        items = [single]
    else:
        items = [plain_number(item) for item in list(value)]
        assert all(item is not None for item in items), (value, result)
    assert all(len(column) == len(items) for column in result)
    for i, item in enumerate(items):
        alone = veltrane.energy([item])
        assert all(same(column[i], one[0]) for column, one in zip(result, alone))


@pytest.mark.parametrize('arguments, error, message', [
    ({'radius1': numpy.ones((1, 2))}, TypeError, 'radius1 takes a real number or a 1-D sequence'),
    ({'radius1': numpy.array([10 + 0j, 2 + 0j])}, TypeError, 'radius1 takes a real number or'),
    ({'radius1': numpy.complex128(10 + 5j)}, TypeError, 'radius1 takes a real number, not'),
    ({'radius1': numpy.True_}, TypeError, 'radius1 takes a real number, not True'),
    ({'radius1': numpy.array([True, False])}, TypeError, 'radius1 takes a real number or'),
    ({'radius1': bytearray(b'\x05\x0a')}, TypeError, "radius1 takes a real number, not bytearray"),
    ({'radius1': [10.0, math.nan]}, ValueError,
     'set 2 of 2 (radius1=nan): radius1=nan: Radius-1 must be a finite number'),
    ({'radius1': 10 ** 400}, ValueError, 'radius1=1000000000000000000000000000000000000000...'
                                         '000000000000: it is beyond the largest real number'),
    ({'radius1': numpy.longdouble('1e400')}, ValueError, 'radius1=1e+400: it is beyond the largest real number'),
    ({'cation_valence': 2 ** 64}, ValueError, 'cation_valence=18446744073709551616: '),
    ({'shape': None}, TypeError, 'shape takes the name of a choice, not None'),
    ({'shape': 1, '\udcff': 1}, TypeError, "no parameter is named '\\udcff'"),
    ({'shape': 'pl\nate'}, ValueError, "shape='pl\\nate': the choices of shape are"),
    ({'radius\n1': 5}, TypeError, "no parameter is named 'radius\\n1'; the names are radius1, "),
    ({'hamaker': 5}, TypeError, 'no parameter is named "hamaker"; did you mean Hamaker?'),
    ({'radius1': [1.0] * 1001, 'zeta': list(range(1000))}, ValueError,
     'a sweep may have at most 1,000,000 sets'),
])
def test_refusals_name_the_argument_and_show_it_briefly(arguments, error, message):
    with pytest.raises(error) as refused:
        veltrane.sweep(**arguments)
    assert str(refused.value).startswith(message)


def test_single_case_functions_refuse_sequences_and_size_1_arrays_alike():
    for value in ([10.0], numpy.ones(1), numpy.ones((1, 1)), range(10, 11)):
        for name in ('radius1', 'zeta', 'cation_valence'):
            with pytest.raises(TypeError, match=f'^{name} takes a real number, not '):
                veltrane.characteristics(**{name: value})


def test_positional_arguments_and_surrogates_in_names_raise_type_error():
    with pytest.raises(TypeError, match=r'^energy_table\(\) takes keyword arguments only'):
        veltrane.energy_table(1, **{'\udcff': 1})
    with pytest.raises(TypeError, match='no parameter is named'):
        veltrane.energy_table(shape=None, **{'\udcff': 1})


def test_items_are_held_while_read_though_their_float_changes_the_list():
    values = []

    class Shrinking:
        def __float__(self):
            values.clear()
            return 12.0

    values.extend([Shrinking(), 10.0, 20.0])
    swept = veltrane.sweep(radius1=values)
    expected = [veltrane.characteristics(radius1=r)['debye_length'] for r in (12.0, 10.0, 20.0)]
    assert list(swept['debye_length']) == expected
    # numpy's own scalars, made one by one as the array is read.
    for radii in (numpy.array([10.0, 2.0]), range(1000, 1003), numpy.arange(3, 6, dtype=numpy.int8)):
        swept = veltrane.sweep(unit='kT', radius1=radii)
        assert list(swept['barrier_energy']) == [
            sweep_row(veltrane.characteristics(unit='kT', radius1=float(r)))['barrier_energy']
            for r in radii]


def test_an_exception_of_the_users_own_object_passes_through():
    class Broken:
        def __init__(self, error):
            self.error = error

        def __float__(self):
            raise self.error

        def __index__(self):
            raise self.error

    class Interrupting:
        def __float__(self):
            raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt):
        veltrane.characteristics(radius1=Interrupting())
    with pytest.raises(KeyboardInterrupt):
        veltrane.sweep(radius1=[10.0, Interrupting()])
    for error in (ZeroDivisionError('mine'), LookupError('mine')):
        with pytest.raises(type(error), match='^mine$'):
            veltrane.characteristics(zeta=Broken(error))


def test_sweep_size_is_refused_before_any_value_is_read():
    class Unreadable:
        def __float__(self):
            raise AssertionError('read')

    start = time.monotonic()
    with pytest.raises(ValueError, match='^a sweep may have at most 1,000,000 sets$'):
        veltrane.sweep(radius1=[Unreadable()] * 1_000_001)
    assert time.monotonic() - start < 2


def test_ccc_of_a_steric_case_is_a_usage_error():
    with pytest.raises(ValueError,
                       match=r"^ccc\(\) needs repulsion='electrostatic' or repulsion='both'$"):
        veltrane.ccc(repulsion='steric')
    with pytest.raises(ValueError,
                       match=r"^ccc\(\) searches the concentration itself: leave out ion_conc$"):
        veltrane.ccc(ion_conc=0.01)


def test_a_search_without_an_answer_says_why():
    with pytest.raises(ValueError, match=r'^no critical coagulation concentration: the barrier '
                                         r'stays above 0 up to the highest concentration '
                                         r'searched, 10 mol/L$'):
        veltrane.ccc(Hamaker=0.1, zeta=40)


def test_choices_are_trimmed_as_numbers_are():
    assert veltrane.characteristics(shape='plate ', unit='\tkT\n') == \
        veltrane.characteristics(shape='plate', unit='kT')


SANITIZED = os.environ.get('VELTRANE_SANITIZED') == '1'


# Where numpy's BLAS is OpenBLAS (Debian installs it with scipy, which matplotlib's fonttools
# needs), numpy starts a thread per core as it is imported; with one thread the limits below
# bind what the module does, not numpy's start.
ONE_BLAS_THREAD = dict(os.environ, OPENBLAS_NUM_THREADS='1')


def run_limited(limits, code):
    """Runs `code` in a fresh interpreter under the prlimit options given."""
    return subprocess.run(['prlimit', *limits, '--', sys.executable, '-c', code],
                          capture_output=True, text=True, env=ONE_BLAS_THREAD, timeout=120)


@pytest.mark.skipif(SANITIZED, reason='the sanitizers reserve more address space than the limit')
def test_out_of_memory_raises_memory_error():
    # A table of 9,991 rows fits, one of 1,000,000 rows (32 MB and its working) does not.
    code = ('import veltrane\n'
            'assert veltrane.energy_table(max_d=100, step=0.01).shape == (9991, 4)\n'
            'try:\n'
            '    veltrane.energy_table(min_d=1e-3, max_d=100, step=1e-4)\n'
            'except MemoryError:\n'
            '    print("MemoryError")\n')
    # The limit is what the interpreter holds once numpy is loaded and a small table made
    # (numpy's BLAS may alone take tens of MB), with 24 MB to spare: less than the large table.
    small = ('import veltrane\n'
             'veltrane.energy_table(max_d=100, step=0.01)\n'
             'print([line.split()[1] for line in open("/proc/self/status")'
             ' if line.startswith("VmPeak")][0])\n')
    peak_kB = int(subprocess.run([sys.executable, '-c', small], capture_output=True, text=True,
                                 env=ONE_BLAS_THREAD, check=True, timeout=120).stdout)
    result = run_limited(['--as=%d' % ((peak_kB + 24 * 1024) * 1024)], code)
    assert result.returncode == 0, result.stderr
    assert result.stdout == 'MemoryError\n'


def ordinary_user():
    if os.geteuid() != 0:
        return None
    try:
        import pwd
        return pwd.getpwnam('nobody')
    except KeyError:
        return None


@pytest.mark.skipif(ordinary_user() is None,
                    reason='a limit on threads binds only an ordinary user, and the test needs '
                           'root to become "nobody"')
def test_sweep_runs_on_the_calling_thread_where_no_thread_can_start():
    code = ('import veltrane\n'
            'print(list(veltrane.sweep(radius1=[10.0, 20.0, 30.0, 40.0, 50.0])["debye_length"]))\n')
    expected = subprocess.run([sys.executable, '-c', code], capture_output=True, text=True,
                              env=os.environ, check=True).stdout
    # nobody runs a copy of the module in a folder that any user may enter: the build folder may
    # lie where an ordinary user cannot reach (under /root, say).
    with tempfile.TemporaryDirectory() as reachable:
        os.chmod(reachable, 0o755)
        shutil.copy(veltrane.__file__, reachable)
        env = dict(ONE_BLAS_THREAD, PYTHONPATH=reachable)
        result = subprocess.run(['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups',
                                 'prlimit', '--nproc=1', '--', sys.executable, '-c', code],
                                capture_output=True, text=True, env=env, cwd=reachable,
                                timeout=120)
    assert result.returncode == 0, result.stderr
    assert result.stdout == expected

