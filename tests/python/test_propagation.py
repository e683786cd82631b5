"""veltrane.propagate and combine_samples: studies that repeat exactly and put together from
blocks, spreads that agree with numpy and with first-order propagation, and their refusals."""
import json
import math
import os
import subprocess

import numpy
import pytest

import veltrane

TABLE = os.environ['VELTRANE_TABLE']

STUDY = dict(uncertain={'zeta': (-32, 3), 'Hamaker': (1, 0.2)}, unit='kT')


def same_bits(a, b):
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same_bits(a[k], b[k]) for k in a)
    if isinstance(a, numpy.ndarray):
        return a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == b.tobytes()
    return a == b


def test_a_study_repeats_with_its_seed_and_blocks_make_the_whole():
    whole = veltrane.propagate(samples=3000, seed=5, values=True, **STUDY)
    assert same_bits(whole, veltrane.propagate(samples=3000, seed=5, values=True, **STUDY))
    other = veltrane.propagate(samples=3000, seed=6, values=True, **STUDY)
    assert not numpy.array_equal(other['inputs']['zeta'], whole['inputs']['zeta'])

    # Each sample depends on the seed and its own index alone: a block holds the samples of
    # the whole study at its indices, and blocks gathered in any order make the whole again.
    blocks = [veltrane.propagate(samples=n, first=f, seed=5, values=True, **STUDY)
              for f, n in [(2000, 1000), (0, 700), (700, 1300)]]
    assert numpy.array_equal(blocks[0]['values']['barrier_energy'],
                             whole['values']['barrier_energy'][2000:], equal_nan=True)
    assert same_bits(veltrane.combine_samples(blocks, values=True), whole)
    without_values = veltrane.propagate(samples=3000, seed=5, **STUDY)
    assert same_bits(veltrane.combine_samples(blocks), without_values)
    assert 'values' not in without_values and without_values['first'] == 0


def test_combine_samples_refuses_blocks_that_are_not_one_study():
    a = veltrane.propagate(samples=100, values=True, **STUDY)
    b = veltrane.propagate(samples=100, first=100, values=True, **STUDY)
    with pytest.raises(ValueError, match='sample 100 is missing or given twice'):
        veltrane.combine_samples([a, a])
    # Blocks from a later sample on make that part of the study.
    assert veltrane.combine_samples([b])['first'] == 100
    c = veltrane.propagate(samples=100, first=100, seed=2, values=True, **STUDY)
    with pytest.raises(ValueError, match='different studies'):
        veltrane.combine_samples([a, c])
    with pytest.raises(ValueError, match="no 'values'"):
        veltrane.combine_samples([veltrane.propagate(samples=100, **STUDY)])
    with pytest.raises(ValueError, match='no blocks'):
        veltrane.combine_samples([])


def test_spreads_are_numpys_of_the_samples():
    study = veltrane.propagate(samples=2001, seed=3, values=True, **STUDY)
    assert study['refused'] == 0 and not study['refused_samples'].any()
    for name, spread in study['characteristics'].items():
        values = study['values'][name]
        present = values[~numpy.isnan(values)]
        assert spread['count'] == present.size and spread['missing'] == values.size - present.size
        if present.size == 0:
            assert spread['mean'] is None and spread['q50'] is None
            continue
        assert spread['mean'] == pytest.approx(present.mean(), rel=1e-13, abs=1e-300)
        # numpy's sum of equal values may leave a deviation of some 1e-16 of the mean; the
        # module's leaves none.
        assert spread['sd'] == pytest.approx(present.std(ddof=1), rel=1e-10,
                                             abs=1e-14 * abs(spread['mean']))
        for key, p in (('q2.5', 0.025), ('q50', 0.5), ('q97.5', 0.975)):
            assert spread[key] == pytest.approx(numpy.quantile(present, p), rel=1e-15), key
    # Some samples have a secondary minimum and some have none: both are counted.
    secondary = study['characteristics']['secondary_minimum_energy']
    assert 0 < secondary['missing'] < 2001


def test_drawn_numbers_follow_their_distributions():
    n = 10000
    study = veltrane.propagate(uncertain={'zeta': (-32, 3), 'ion_conc': (0.01, 0.002)},
                               samples=n, seed=11, values=True)
    assert study['uncertain'] == {'zeta': {'distribution': 'normal', 'mean': -32, 'sd': 3},
                                  'ion_conc': {'distribution': 'log-normal', 'mean': 0.01,
                                               'sd': 0.002}}
    zeta = study['inputs']['zeta']
    # Within four standard errors of the sample mean, deviation and quantiles.
    assert abs(zeta.mean() + 32) < 4 * 3 / math.sqrt(n)
    assert abs(zeta.std(ddof=1) / 3 - 1) < 4 / math.sqrt(2 * n)
    density = math.exp(-1.959964 ** 2 / 2) / math.sqrt(2 * math.pi) / 3
    quantile_error = math.sqrt(0.025 * 0.975 / n) / density
    assert abs(numpy.quantile(zeta, 0.025) - (-32 - 1.959964 * 3)) < 4 * quantile_error
    assert abs(numpy.quantile(zeta, 0.975) - (-32 + 1.959964 * 3)) < 4 * quantile_error
    assert abs(numpy.median(zeta) + 32) < 4 * 0.5 / math.sqrt(n) / (0.398942 / 3)
    # The log-normal of that mean and deviation: above 0, its logarithm normal with
    # variance log(1 + 0.2**2).
    c = study['inputs']['ion_conc']
    assert (c > 0).all()
    assert abs(c.mean() / 0.01 - 1) < 4 * 0.2 / math.sqrt(n)
    assert abs(c.std(ddof=1) / 0.002 - 1) < 0.05
    s2 = math.log1p(0.04)
    assert abs(numpy.log(c).std(ddof=1) / math.sqrt(s2) - 1) < 4 / math.sqrt(2 * n)
    # The two numbers are drawn independently.
    assert abs(numpy.corrcoef(zeta, numpy.log(c))[0, 1]) < 4 / math.sqrt(n)
    # The Debye length follows each sample's concentration.
    debye = study['values']['debye_length']
    assert numpy.allclose(debye * numpy.sqrt(c), debye[0] * math.sqrt(c[0]), rtol=1e-12)


def test_a_small_spread_propagates_to_first_order():
    # The barrier's derivative by zeta, by central differences.
    h = 0.01
    barrier = {z: veltrane.characteristics(unit='kT', zeta=z)['barrier']['energy']
               for z in (-32 - h, -32, -32 + h)}
    slope = (barrier[-32 + h] - barrier[-32 - h]) / (2 * h)
    curvature = (barrier[-32 + h] - 2 * barrier[-32] + barrier[-32 - h]) / h ** 2
    spreads = []
    for sd in (0.001, 0.002):
        study = veltrane.propagate(uncertain={'zeta': (-32, sd)}, unit='kT', samples=4000,
                                   seed=2, values=True)
        spread = study['characteristics']['barrier_energy']
        drawn = study['inputs']['zeta']
        # The barrier's mean is the barrier at the inputs' mean, to first order (and to the
        # last digits with the curvature), and its deviation the input's times the slope.
        shift = drawn - (-32)
        assert spread['mean'] == pytest.approx(barrier[-32], rel=1e-4)
        assert spread['mean'] == pytest.approx(
            barrier[-32] + slope * shift.mean() + curvature / 2 * (shift ** 2).mean(), rel=1e-11)
        assert spread['sd'] == pytest.approx(abs(slope) * drawn.std(ddof=1), rel=1e-3)
        spreads.append(spread['sd'])
    # The same standard normal numbers scaled: twice the input's spread, twice the barrier's.
    assert spreads[1] / spreads[0] == pytest.approx(2, rel=1e-3)


def test_a_spread_of_zero_is_the_case_itself():
    study = veltrane.propagate(uncertain={'zeta': (-32.5, 0), 'radius1': (120, 0)},
                               unit='kT', samples=10)
    alone = veltrane.characteristics(unit='kT', zeta=-32.5, radius1=120)
    spread = study['characteristics']['barrier_energy']
    assert spread['mean'] == spread['q2.5'] == spread['q97.5'] == alone['barrier']['energy']
    assert spread['sd'] == 0
    assert study['characteristics']['stability_ratio']['q50'] == alone['stability_ratio']


def test_refused_samples_are_counted_and_left_out():
    # A steric layer's concentration must stay below 50 %: a wide spread about 45 % draws some
    # beyond it.
    study = veltrane.propagate(uncertain={'adl_conc': (45, 5)}, repulsion='steric',
                               unit='kT', samples=1000, values=True)
    drawn = study['inputs']['adl_conc']
    beyond = drawn >= 50
    assert 0 < study['refused'] == beyond.sum()
    assert numpy.array_equal(study['refused_samples'], beyond)
    first = int(numpy.argmax(beyond))
    assert study['first_refusal'].startswith('sample %d: adl_conc=%r: ' % (first + 1,
                                                                           drawn[first]))
    assert 'below 50' in study['first_refusal']
    for name, spread in study['characteristics'].items():
        assert spread['count'] + spread['missing'] == 1000 - study['refused']
        assert numpy.isnan(study['values'][name][beyond]).all()


def test_the_critical_concentration_spreads_too():
    study = veltrane.propagate(uncertain={'zeta': (-40, 2)}, ccc=True, cation_valence=2,
                               anion_valence=2, samples=200)
    assert 'unit' not in study
    assert list(study['characteristics']) == ['ccc', 'barrier_separation']
    ccc = study['characteristics']['ccc']
    assert ccc['unit'] == 'mol/L' and ccc['count'] == 200
    alone = veltrane.ccc(zeta=-40, cation_valence=2, anion_valence=2)['ccc']
    assert ccc['q2.5'] < alone < ccc['q97.5']
    with pytest.raises(ValueError, match='leave out ion_conc'):
        veltrane.propagate(uncertain={'ion_conc': (0.01, 0.001)}, ccc=True)


def test_the_command_line_gives_the_same_study():
    words = ['unit=kT', 'radius1=80', '--uncertain', 'zeta=-32:3', 'Hamaker=1:0.2',
             '--samples', '500', '--seed', '9', '--json']
    printed = subprocess.run([TABLE, *words], capture_output=True, check=True).stdout
    study = veltrane.propagate(radius1=80, samples=500, seed=9, **STUDY)
    assert json.loads(printed) == {k: v for k, v in study.items() if k != 'first'}


@pytest.mark.parametrize('arguments, error, message', [
    ({}, TypeError, r'needs uncertain=\{name: \(mean, sd\)'),
    ({'uncertain': [('zeta', -32, 3)]}, TypeError, 'takes a dict'),
    ({'uncertain': {}}, ValueError, 'uncertain names no number'),
    ({'uncertain': {'zeta': -32}}, TypeError, r"uncertain\['zeta'\] takes a pair \(mean, sd\)"),
    ({'uncertain': {'zeta': (-32, '3')}}, TypeError, 'standard deviation takes a real number'),
    ({'uncertain': {'Zeta': (-32, 3)}}, TypeError, 'did you mean zeta'),
    ({'uncertain': {'shape': (1, 0)}}, TypeError, 'only numbers can be uncertain, not shape'),
    ({'uncertain': {'zeta': (-32, -3)}}, ValueError,
     'zeta: the standard deviation must be 0 or above, not -3'),
    ({'uncertain': {'zeta': (-32, math.nan)}}, ValueError, 'must be finite numbers'),
    ({'uncertain': {'cation_valence': (2, 0.1)}}, ValueError,
     'cation_valence takes whole numbers only'),
    ({'uncertain': {'zeta': (-32, 3)}, 'zeta': -30}, ValueError, 'zeta is both given and uncertain'),
    ({'uncertain': {'radius1': (-5, 1)}}, ValueError, 'radius1=-5: Radius-1 must be greater than 0'),
    ({'uncertain': {'zeta': (-32, 3)}, 'samples': 0}, ValueError, 'samples=0: must be from 1'),
    ({'uncertain': {'zeta': (-32, 3)}, 'samples': 2.5}, TypeError, 'samples takes a whole number'),
    ({'uncertain': {'zeta': (-32, 3)}, 'seed': -1}, ValueError, 'seed=-1: must be from 0'),
    ({'uncertain': {'zeta': (-32, 3)}, 'values': 1}, TypeError, 'values takes True or False'),
    ({'uncertain': {'radius2': (5, 1)}, 'shape': 'plate'}, ValueError,
     'a plate pair has one radius'),
])
def test_refusals_name_what_is_refused(arguments, error, message):
    with pytest.raises(error, match=message):
        veltrane.propagate(**arguments)
