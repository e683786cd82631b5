"""The Python module beside veltrane-table: the same numbers, the same refusals."""
import gc
import json
import math
import os
import subprocess

import numpy
import pytest

import veltrane

TABLE = os.environ['VELTRANE_TABLE']


def command_line(*words):
    result = subprocess.run([TABLE, *words], capture_output=True, check=True)
    return result.stdout


def words_of(case):
    return ['%s=%s' % (name, value) for name, value in case.items()]


CASES = [
    {},
    {'shape': 'cylinder', 'repulsion': 'steric', 'unit': 'kT', 'length': 50, 'step': 0.01},
    {'shape': 'plate', 'radius1': 30, 'zeta': -40, 'unit': 'kT', 'max_d': 100, 'step': 0.001},
    # Both repulsions, and values as measured: real potentials and permittivity, 10,000 nm.
    {'repulsion': 'both', 'unit': 'kT', 'zeta': -32.4, 'zeta2': -12.5, 'dielectric': 78.4},
    {'radius1': 500, 'radius2': 500, 'zeta': -32.4, 'dielectric': 78.4, 'ion_conc': 0.0001,
     'max_d': 10000, 'step': 0.5},
    # The acid-base term, hydrophobic on cylinders.
    {'shape': 'cylinder', 'repulsion': 'both', 'unit': 'kT', 'acid_base': 'van_oss',
     'acid_base_energy': -35.5, 'acid_base_length': 1.2},
    # Forces: the pair's in nN, F/R for a sphere against a plate, the plates' pressure.
    {'unit': 'nN', 'radius1': 100, 'radius2': 30, 'repulsion': 'both'},
    {'shape': 'sphere-plate', 'radius1': 500, 'unit': 'mN/m'},
    {'shape': 'plate', 'unit': 'kPa', 'acid_base': 'van_oss'},
    {'shape': 'cylinder', 'unit': 'nN', 'double_layer': 'constant_charge', 'zeta2': -20},
    {'unit': 'mN/m', 'double_layer': 'bell', 'vdw': 'retarded', 'repulsion': 'both'},
    # The double layer without linearisation, a sphere against a plate.
    {'shape': 'sphere-plate', 'radius1': 500, 'double_layer': 'nonlinear_potential',
     'zeta': -80, 'unit': 'mN/m'},
    # The Hamaker constant from the materials, water's dielectric constant at 40 degrees.
    {'material1': 'polystyrene', 'material2': 'mica', 'medium': 'water', 'unit': 'kT',
     'temperature_c': 40},
]


@pytest.mark.parametrize('case', CASES)
def test_table_is_the_command_lines_full_digits_without_a_copy(case):
    text = command_line(*words_of(case), '--digits=full').decode('utf-8-sig')
    expected = numpy.loadtxt(text.splitlines()[1:], delimiter=',')

    table = veltrane.energy_table(**case)
    columns = ((5 if case.get('repulsion') == 'both' else 4) +
               (1 if case.get('acid_base') == 'van_oss' else 0))
    assert table.shape == expected.shape and table.shape[1] == columns
    assert numpy.array_equal(table, expected)
    # The model's own table, column by column, kept alive by the array.
    assert not table.flags.owndata and table.base is not None
    assert table.flags.f_contiguous


@pytest.mark.parametrize('case', CASES + [{'unit': 'kT', 'zeta': 20, 'ion_conc': 0.1},
                                          {'unit': 'kT', 'radius1': 100, 'radius2': 30,
                                           'hydrodynamics': 'honig'}])
def test_characteristics_are_the_command_lines_json(case):
    expected = json.loads(command_line(*words_of(case), '--characteristics', '--json'))
    assert veltrane.characteristics(**case) == expected


@pytest.mark.parametrize('arguments, message', [
    ({'Hamaker': 200}, 'Hamaker=200: Hamaker Const. must be from 0.1 to 100'),
    ({'cation_valence': 1.5}, 'cation_valence=1.5: Cation Valence must be a whole number'),
    ({'radius1': math.inf}, 'radius1=inf: Radius-1 must be a finite number'),
    ({'step': math.nan}, 'step=nan: Step must be a finite number'),
    ({'repulsion': 'steric', 'adl_conc': 50}, 'adl_conc=50: Ad-Layer Conc. must be above 0 and below 50'),
    ({'max_d': 0.15}, 'step=0.1 (starting value): Step must not exceed the width of the Data Range, '
                      'which the computer holds as 0.04999999999999999 (0.15 - 0.1)'),
    ({'min_d': 1e-270}, 'min_d=1e-270: Data Range (from) of 1e-270 drives the energies beyond'),
    ({'shape': 'ball'}, "shape='ball': the choices of shape are sphere, cylinder, plate and sphere-plate"),
    ({'shape': 'cylinder', 'unit': 'mN/m'},
     'cannot compute this case: unit=mN/m has no meaning for two cylinders, which take unit=erg, kT or nN'),
    ({'unit': 'kPa'}, 'cannot compute this case: unit=kPa has no meaning for two spheres, which take unit=erg, kT, nN or mN/m'),
    ({'material1': 'mica', 'medium': 'water', 'Hamaker': 5},
     'Hamaker=5: the Hamaker constant is worked out from material1, material2 and medium; give '
     'either Hamaker or the materials, not both'),
    ({'material1': 'mica'}, 'cannot compute this case: material1=mica needs the medium between '
                            'the particles: medium=water, for one'),
])
def test_refused_value_raises_value_error_naming_it(arguments, message):
    for function in (veltrane.energy_table, veltrane.characteristics, veltrane.sweep):
        with pytest.raises(ValueError) as refused:
            function(**arguments)
        assert str(refused.value).startswith(message)


def test_whole_fields_take_whole_floats_and_unknown_names_are_type_errors():
    assert numpy.array_equal(veltrane.energy_table(zeta=-30.0), veltrane.energy_table(zeta=-30))
    with pytest.raises(TypeError, match='no parameter is named "radius"'):
        veltrane.energy_table(radius=5)


def test_sweep_equals_a_loop_of_single_calls():
    concentrations = numpy.geomspace(1e-3, 0.1, 4)
    zetas = [20, 40, 60]
    swept = veltrane.sweep(unit='kT', radius1=20, ion_conc=concentrations, zeta=zetas)
    assert swept['unit'] == 'kT'
    for name in ('barrier_energy', 'stability_ratio', 'debye_length'):
        assert swept[name].shape == (4, 3)

    def number_or_nan(number):
        return math.nan if number is None else number

    def value(characteristic, key):
        return math.nan if characteristic is None else characteristic[key]

    for i, ion_conc in enumerate(concentrations):
        for j, zeta in enumerate(zetas):
            single = veltrane.characteristics(unit='kT', radius1=20, ion_conc=ion_conc, zeta=zeta)
            expected = {
                'barrier_energy': value(single['barrier'], 'energy'),
                'barrier_separation': value(single['barrier'], 'separation'),
                'secondary_minimum_energy': value(single['secondary_minimum'], 'energy'),
                'secondary_minimum_separation': value(single['secondary_minimum'], 'separation'),
                'debye_length': number_or_nan(single['debye_length']),
                'overlap_onset': number_or_nan(single['overlap_onset']),
                'stability_ratio': number_or_nan(single['stability_ratio']),
                'log10_stability_ratio': number_or_nan(single['log10_stability_ratio']),
            }
            for name, number in expected.items():
                assert numpy.array_equal(swept[name][i, j], number, equal_nan=True), (name, i, j)
    assert numpy.isnan(swept['barrier_energy']).any() and not numpy.isnan(swept['barrier_energy']).all()


def test_sweep_names_the_refused_set_before_computing():
    with pytest.raises(ValueError, match=r'^set 3 of 4 \(ion_conc=0.0\): ion_conc=0.0: '):
        veltrane.sweep(ion_conc=[0.1, 0.01, 0.0, 1e-4])


def test_ccc_is_the_command_lines():
    case = {'cation_valence': 2, 'anion_valence': 2, 'zeta': 40}
    expected = json.loads(command_line(*words_of(case), '--ccc', '--json'))
    assert veltrane.ccc(**case) == expected


def test_functions_have_their_help():
    for function in (veltrane.energy_table, veltrane.characteristics, veltrane.sweep, veltrane.ccc):
        assert 'ValueError' in function.__doc__ and 'radius1' in function.__doc__


def test_version_names_and_defaults_describe_the_module():
    project = open(os.path.join(os.path.dirname(__file__), '..', '..', 'CMakeLists.txt')).read()
    assert f'VERSION {veltrane.__version__} ' in project
    assert isinstance(veltrane.parameter_names, tuple)
    defaults = veltrane.defaults()
    assert tuple(defaults) == veltrane.parameter_names[-12:] + veltrane.parameter_names[:-12]
    assert defaults['shape'] == 'sphere' and defaults['unit'] == 'erg'
    assert defaults['vdw'] == 'derjaguin' and defaults['constants'] == 'classic'
    assert defaults['hydrodynamics'] == 'none'
    # The second potential follows zeta until it is given.
    assert defaults['zeta2'] is None
    # The particles' concentration has no starting value.
    assert defaults['particle_conc'] is None and defaults['viscosity'] == 0.89
    assert numpy.array_equal(veltrane.energy_table(**dict(defaults, zeta=-30)),
                             veltrane.energy_table(zeta=-30, zeta2=-30))
    assert isinstance(defaults['zeta'], int) and isinstance(defaults['ion_conc'], float)
    # Every function takes the starting case as its keyword arguments, and computes what it
    # computes with none.
    assert numpy.array_equal(veltrane.energy_table(**defaults), veltrane.energy_table())
    assert veltrane.characteristics(**defaults) == veltrane.characteristics()
    swept = veltrane.sweep(**dict(defaults, zeta=[40, 50]))
    assert swept['barrier_energy'][1] == veltrane.characteristics()['barrier']['energy']
    assert veltrane.ccc(**{k: v for k, v in defaults.items() if k != 'ion_conc'}) == veltrane.ccc()


@pytest.mark.parametrize('shape', ['sphere', 'cylinder', 'plate'])
@pytest.mark.parametrize('repulsion', ['electrostatic', 'steric', 'both'])
@pytest.mark.parametrize('unit', ['erg', 'kT'])
def test_energy_at_the_grids_separations_is_the_table_to_the_last_bit(shape, repulsion, unit):
    case = dict(shape=shape, repulsion=repulsion, unit=unit, min_d=0.05, max_d=12, step=0.05)
    if shape == 'plate':
        case['radius1'] = 30
    else:
        case['length'] = 100
    table = veltrane.energy_table(**case)
    d = table[:, 0].copy()
    energies = veltrane.energy(d, **case)
    assert len(energies) == table.shape[1] - 1  # four arrays for both repulsions
    for column, values in enumerate(energies, start=1):
        assert numpy.array_equal(values, table[:, column])
    # In any order: each separation keeps its energies.
    order = numpy.random.default_rng(7).permutation(d.size)
    shuffled = veltrane.energy(separations=list(d[order]), **case)
    assert numpy.array_equal(shuffled[-1], table[order, -1])


def test_energy_takes_arrays_of_every_real_kind_as_their_numbers():
    numbers = [1, 2, 3, 120, 7]
    expected = veltrane.energy([float(n) for n in numbers], unit='kT')
    wide = numpy.array(numbers + [2**60 + 1], dtype=numpy.int64)
    kinds = [numpy.array(numbers, dtype=t) for t in
             (numpy.float16, numpy.float32, numpy.float64, numpy.int8, numpy.uint8,
              numpy.int64, numpy.uint64, '>f8', '>i4')]
    kinds.append(numpy.array([[n, 0] for n in numbers], dtype=float)[:, 0])  # strided
    for separations in kinds:
        got = veltrane.energy(separations, unit='kT')
        assert all(numpy.array_equal(g, e) for g, e in zip(got, expected)), separations.dtype
    # A whole number beyond 2**53 rounds as float() rounds it.
    assert veltrane.energy(wide)[-1][-1] == veltrane.energy([float(2**60 + 1)])[-1][0]


@pytest.mark.parametrize('repulsion', ['electrostatic', 'both'])
def test_energy_at_a_long_grid_is_the_table_and_its_arrays_outlive_each_other(repulsion):
    # Long enough to be filled in blocks on every core.
    case = dict(repulsion=repulsion, min_d=0.001, max_d=60, step=0.001)
    table = veltrane.energy_table(**case)
    energies = veltrane.energy(table[:, 0], **case)
    for column, values in enumerate(energies, start=1):
        assert numpy.array_equal(values, table[:, column])
    total = energies[-1]
    total[0] = 1.0  # each array is its own, though they share one block
    assert numpy.array_equal(energies[-2][:1], table[:1, -2])
    del energies
    gc.collect()
    assert numpy.array_equal(total[1:], table[1:, -1])


@pytest.mark.parametrize('shape', ['sphere', 'cylinder', 'plate'])
def test_both_is_the_electrostatic_and_the_steric_table_to_the_last_bit(shape):
    case = dict(shape=shape, unit='kT', zeta=-32.4, dielectric=78.4, adl_thickness=4.5)
    if shape != 'sphere':
        case['length'] = 100
    electrostatic = veltrane.energy_table(repulsion='electrostatic', **case)
    steric = veltrane.energy_table(repulsion='steric', **case)
    both = veltrane.energy_table(repulsion='both', **case)
    assert numpy.array_equal(both[:, :3], electrostatic[:, :3])
    assert numpy.array_equal(both[:, 3], steric[:, 2])
    assert numpy.array_equal(both[:, 4], electrostatic[:, 3] + steric[:, 2])


@pytest.mark.parametrize('shape', ['sphere', 'cylinder', 'plate', 'sphere-plate'])
@pytest.mark.parametrize('repulsion', ['electrostatic', 'steric', 'both'])
def test_acid_base_term_is_a_column_of_its_own_added_last_to_the_total(shape, repulsion):
    base = dict(shape=shape, repulsion=repulsion, unit='kT')
    if shape in ('cylinder', 'plate'):
        base['length'] = 100
    plain = veltrane.energy_table(**base)
    case = dict(base, acid_base_energy=12, acid_base_length=0.4)
    # acid_base='none' is the table without the term, whatever its fields hold.
    assert numpy.array_equal(veltrane.energy_table(acid_base='none', **case), plain)
    with_term = veltrane.energy_table(acid_base='van_oss', **case)
    assert with_term.shape == (plain.shape[0], plain.shape[1] + 1)
    assert numpy.array_equal(with_term[:, :-2], plain[:, :-1])
    assert numpy.array_equal(with_term[:, -1], plain[:, -1] + with_term[:, -2])
    # A hydration repulsion decaying by e every 0.4 nm.
    term = with_term[:, -2]
    assert (term > 0).all()
    assert term[5] / term[6] == pytest.approx(math.exp(0.1 / 0.4), rel=1e-13)
    energies = veltrane.energy([0.5, 2.0], acid_base='van_oss', **case)
    assert len(energies) == with_term.shape[1] - 1


def test_measured_values_and_honigs_w():
    # A measured potential and permittivity are taken as given, not rounded.
    measured = veltrane.energy_table(zeta=-32.4, dielectric=78.4)
    assert not numpy.array_equal(measured, veltrane.energy_table(zeta=-32, dielectric=78))
    assert numpy.array_equal(veltrane.energy_table(zeta=-32.0), veltrane.energy_table(zeta=-32))
    # The drag slows the approach: W with it lies above Fuchs' W.
    fuchs = veltrane.characteristics(unit='kT', radius1=100, radius2=100)
    honig = veltrane.characteristics(unit='kT', radius1=100, radius2=100, hydrodynamics='honig')
    assert honig['barrier'] == fuchs['barrier']
    assert honig['log10_stability_ratio'] > fuchs['log10_stability_ratio']
    # Sweeps of both repulsions and of the drag are their single cases.
    swept = veltrane.sweep(unit='kT', repulsion='both', hydrodynamics='honig',
                           interaction=[0.4, 0.8])
    for i, chi in enumerate([0.4, 0.8]):
        single = veltrane.characteristics(unit='kT', repulsion='both', hydrodynamics='honig',
                                          interaction=chi)
        assert swept['barrier_energy'][i] == single['barrier']['energy']
        assert swept['stability_ratio'][i] == single['stability_ratio']
        assert single['debye_length'] is not None and single['overlap_onset'] == 5
    assert veltrane.energy_table(max_d=10000, step=0.01).shape == (999991, 4)
    with pytest.raises(ValueError, match='^max_d=10001: Data Range \\(to\\) must be 10000 or below$'):
        veltrane.energy_table(max_d=10001)


def test_rates_of_coagulation_and_the_half_life():
    # Smoluchowski's numbers: 8kT/3η for equal spheres, t½ = 2W/(β n0), as the command line
    # gives them.
    case = dict(radius1=100, radius2=100, particle_conc=1e10)
    c = veltrane.characteristics(**case)
    k_T = 1.381e-23 * 298.15
    assert c['fast_rate'] == pytest.approx(8 * k_T / (3 * 0.89e-3), rel=1e-14)
    assert c['rate'] == c['fast_rate'] / c['stability_ratio']
    assert c['half_life'] == pytest.approx(2 * c['stability_ratio'] / (c['fast_rate'] * 1e16),
                                           rel=1e-14)
    words = ['radius1=100', 'radius2=100', 'particle_conc=1e10', '--characteristics', '--json']
    assert json.loads(subprocess.run([TABLE] + words, capture_output=True, check=True,
                                     text=True).stdout)['half_life'] == c['half_life']
    # Without the concentration there is no half-life; cylinders have no rates.
    assert veltrane.characteristics(radius1=100, radius2=100)['half_life'] is None
    assert veltrane.characteristics(particle_conc=None)['half_life'] is None
    cylinder = veltrane.characteristics(shape='cylinder', particle_conc=1e10)
    assert (cylinder['fast_rate'], cylinder['rate'], cylinder['half_life']) == (None, None, None)
    # Sweeps have them as columns; the viscosity slows every rate alike.
    swept = veltrane.sweep(viscosity=[0.89, 1.78], **case)
    assert swept['half_life'][0] == c['half_life']
    assert swept['fast_rate'][1] == pytest.approx(c['fast_rate'] / 2, rel=1e-15)
    assert swept['half_life'][1] == pytest.approx(2 * c['half_life'], rel=1e-15)
    with pytest.raises(ValueError, match='^particle_conc=0: Particle Conc. must be greater than 0$'):
        veltrane.characteristics(particle_conc=0)


def test_energy_refuses_separations_it_cannot_compute():
    for bad, text in (([1.0, -2.0], 'separation 2 of 2 is -2'), ([float('nan')], 'is nan'),
                      ([0.0], 'is 0'), (numpy.array([1.0, numpy.inf]), 'is inf')):
        with pytest.raises(ValueError, match=text):
            veltrane.energy(bad)
    for bad in ('1.0', None, numpy.ones((2, 2)), [1.0 + 1j]):
        with pytest.raises(TypeError):
            veltrane.energy(bad)
    with pytest.raises(TypeError, match='once'):
        veltrane.energy([1.0], separations=[2.0])
    with pytest.raises(ValueError, match='Hamaker'):
        veltrane.energy([1.0], Hamaker=500)
    assert [a.size for a in veltrane.energy([])] == [0, 0, 0]


def test_sweep_carries_its_axes_and_gives_a_frame_of_its_sets():
    concentrations = [0.001, 0.01, 0.1]
    zetas = [30, 50]
    swept = veltrane.sweep(unit='kT', ion_conc=numpy.array(concentrations), zeta=zetas)
    assert list(swept['axes']) == ['ion_conc', 'zeta']
    assert swept['axes']['ion_conc'].tolist() == concentrations
    # A measured potential is a real number; a valence stays whole.
    assert swept['axes']['zeta'].tolist() == zetas and swept['axes']['zeta'].dtype.kind == 'f'
    valences = veltrane.sweep(cation_valence=[1, 2])['axes']['cation_valence']
    assert valences.tolist() == [1, 2] and valences.dtype.kind == 'i'
    pandas = pytest.importorskip('pandas')
    frame = veltrane.sweep(unit='kT', ion_conc=concentrations, zeta=zetas, frame=True)
    assert isinstance(frame, pandas.DataFrame) and frame.attrs['unit'] == 'kT'
    assert list(frame.columns[:2]) == ['ion_conc', 'zeta'] and len(frame) == 6
    # Each row is its set: the first swept number outermost, as in the arrays.
    for row in frame.itertuples(index=False):
        single = veltrane.characteristics(unit='kT', ion_conc=row.ion_conc, zeta=row.zeta)
        assert row.debye_length == single['debye_length']
        assert row.stability_ratio == single['stability_ratio']
    assert numpy.array_equal(frame['barrier_energy'].to_numpy(), swept['barrier_energy'].ravel(),
                             equal_nan=True)
    with pytest.raises(TypeError, match='frame'):
        veltrane.sweep(zeta=zetas, frame=1)


@pytest.mark.parametrize('case', [
    {'double_layer': 'bell', 'zeta2': 30, 'unit': 'kT'},
    {'shape': 'cylinder', 'double_layer': 'constant_charge', 'zeta2': -20},
    {'shape': 'plate', 'double_layer': 'constant_potential', 'zeta2': 0, 'min_d': 0.001},
    {'double_layer': 'nonlinear_potential', 'zeta': -80, 'zeta2': -30, 'unit': 'kT'},
    {'shape': 'cylinder', 'double_layer': 'nonlinear_charge', 'zeta2': 20},
])
def test_double_layer_forms_with_a_second_potential_are_the_command_lines(case):
    text = command_line(*words_of(case), '--digits=full').decode('utf-8-sig')
    expected = numpy.loadtxt(text.splitlines()[1:], delimiter=',')
    assert numpy.array_equal(veltrane.energy_table(**case), expected)
    # The second potential changes the repulsion column and nothing else.
    same = veltrane.energy_table(**dict(case, zeta2=None))
    assert numpy.array_equal(same[:, :2], expected[:, :2])
    assert not numpy.array_equal(same[:, 2], expected[:, 2])
    characteristics = json.loads(command_line(*words_of(case), '--characteristics', '--json'))
    assert veltrane.characteristics(**case) == characteristics


def test_attraction_choices_are_the_command_lines_and_their_formulas():
    H, r, kT = 5e-13, 10.0, 1.381e-23 * 298.15 * 1e7
    for case in ({'vdw': 'hamaker'}, {'vdw': 'retarded', 'wavelength': 37.5}):
        case = dict(case, unit='kT', step=0.01)
        text = command_line(*words_of(case), '--digits=full').decode('utf-8-sig')
        table = veltrane.energy_table(**case)
        assert numpy.array_equal(table, numpy.loadtxt(text.splitlines()[1:], delimiter=','))
        h = table[:, 0]
        if case['vdw'] == 'hamaker':
            # Hamaker's textbook form, which cancels only mildly over 0.1 to 20 nm.
            R = 2 * r + h
            outer, inner = R ** 2 - (2 * r) ** 2, R ** 2
            expected = -H / 6 * (2 * r * r / outer + 2 * r * r / inner + numpy.log(outer / inner))
        else:
            expected = -H * r * r / (6 * h * 2 * r) / (1 + 14 * h / 37.5)
        assert numpy.allclose(table[:, 1], expected / kT, rtol=1e-12, atol=0)
        characteristics = json.loads(command_line(*words_of(case), '--characteristics', '--json'))
        assert veltrane.characteristics(**case) == characteristics
        assert characteristics['barrier']['energy'] > 7.6
        assert veltrane.ccc(**case) == json.loads(command_line(*words_of(case), '--ccc', '--json'))
    with pytest.raises(ValueError, match='vdw=hamaker has no form for two cylinders, which take '
                                         'vdw=derjaguin'):
        veltrane.energy_table(shape='cylinder', vdw='hamaker')


def test_salt_and_constants_reach_every_characteristic():
    # 0.01 M CaCl2 as a salt: kappa^2 from 6 c, not 5 c; the Debye length follows the
    # constants chosen.
    for constants, (k, N0, eps0, e) in [
            ('classic', (1.381e-23, 6.02e23, 8.854e-12, 1.6e-19)),
            ('codata2018', (1.380649e-23, 6.02214076e23, 8.8541878128e-12, 1.602176634e-19))]:
        debye = veltrane.characteristics(electrolyte='salt', cation_valence=2,
                                         constants=constants)['debye_length']
        expected = 1e9 / math.sqrt(0.01 * N0 * 1000 * e * e * 6 / (80 * eps0 * k * 298.15))
        assert debye == pytest.approx(expected, rel=1e-14)
    # The counter-ion decides: against a negative surface Ca2+ coagulates at a far lower
    # concentration than Na+ does with sulfate as co-ion; as ions the two coincide.
    calcium = veltrane.ccc(electrolyte='salt', cation_valence=2, zeta=-50)['ccc']
    sulfate = veltrane.ccc(electrolyte='salt', anion_valence=2, zeta=-50)['ccc']
    assert sulfate > 10 * calcium
    assert (veltrane.ccc(electrolyte='ions', cation_valence=2, zeta=-50)['ccc'] ==
            veltrane.ccc(electrolyte='ions', anion_valence=2, zeta=-50)['ccc'])
    result = veltrane.sweep(electrolyte='salt', cation_valence=2, unit='kT',
                            ion_conc=[0.001, 0.01], zeta=[-30, -60])
    assert result['barrier_energy'][0][1] == veltrane.characteristics(
        electrolyte='salt', cation_valence=2, unit='kT', ion_conc=0.001,
        zeta=-60)['barrier']['energy']


def test_force_units_give_the_energys_characteristics_and_the_forces():
    energy = veltrane.characteristics(radius1=100, radius2=100)
    force = veltrane.characteristics(radius1=100, radius2=100, unit='mN/m')
    assert force['unit'] == 'erg' and force['force_unit'] == 'mN/m'
    assert 'force_maximum' not in energy and 'force_unit' not in energy
    # The energy's characteristics stay as they are in erg.
    assert {k: v for k, v in force.items() if not k.startswith('force')} == energy
    # The pull-off force at contact, where van der Waals' -H / (6 d^2) outweighs the rest.
    assert force['force_minimum']['separation'] == 0.1
    assert force['force_maximum']['force'] > 0
    table = veltrane.energy_table(radius1=100, radius2=100, unit='mN/m')
    assert force['force_minimum']['force'] == table[0, 3]
    assert math.isclose(table[0, 1], -5e-13 / (6 * 0.01) * 1e14, rel_tol=1e-13)
    swept = veltrane.sweep(shape='plate', unit='kPa', zeta=[30, 50])
    assert swept['unit'] == 'erg' and swept['force_unit'] == 'kPa'
    for i, zeta in enumerate([30, 50]):
        single = veltrane.characteristics(shape='plate', unit='kPa', zeta=zeta)
        assert swept['force_minimum_force'][i] == single['force_minimum']['force']
        assert swept['force_maximum_separation'][i] == single['force_maximum']['separation']
    assert 'force_maximum_force' not in veltrane.sweep(zeta=[30, 50])


def test_materials_are_the_table_and_give_the_constant_in_every_function():
    table = veltrane.materials()
    for name in ('water', 'fused_silica', 'quartz', 'polystyrene', 'pmma', 'alumina', 'titania',
                 'mica', 'hematite', 'hexadecane', 'air'):
        row = table[name]
        assert set(row) == {'dielectric', 'refractive_index', 'absorption_frequency', 'source'}
        assert row['dielectric'] >= 1 and row['refractive_index'] >= 1 and row['source']
    assert table['water']['absorption_frequency'] == 3e15
    assert table['air']['absorption_frequency'] == 0
    # The command line's listing, number for number.
    listed = command_line('--materials').decode().splitlines()[1:]
    assert [line.split()[0] for line in listed] == list(table)
    for line in listed:
        name, dielectric, n, nu = line.split()[:4]
        assert (float(dielectric), float(n), float(nu)) == (
            table[name]['dielectric'], table[name]['refractive_index'],
            table[name]['absorption_frequency'])
        assert line.endswith(table[name]['source'])

    case = {'material1': 'fused_silica', 'medium': 'water', 'unit': 'kT'}
    hamaker = veltrane.characteristics(**case)['hamaker']
    # Tabor-Winterton with the table's values, kT with the classic constants at 25 degrees.
    k, h, T = 1.381e-23, 6.62607015e-34, 298.15
    silica, water = table['fused_silica'], table['water']
    e1, e3 = silica['dielectric'], water['dielectric']
    n1, n3 = silica['refractive_index'] ** 2, water['refractive_index'] ** 2
    nu = (2 * silica['absorption_frequency'] + water['absorption_frequency']) / 3
    expected = (0.75 * k * T * ((e1 - e3) / (e1 + e3)) ** 2 +
                3 * h * nu / (8 * math.sqrt(2)) * (n1 - n3) ** 2 /
                (2 * (n1 + n3) ** 1.5)) * 1e20
    assert hamaker == pytest.approx(expected, rel=1e-14)
    # The table is the one of those numbers entered, and water's dielectric at 25 degrees
    # (Malmberg and Maryott), in the model's order of operations.
    t = 25
    water_25 = 87.740 - 0.40008 * t + 9.398e-4 * t * t - 1.410e-6 * t * t * t
    assert round(water_25, 2) == 78.30
    assert numpy.array_equal(veltrane.energy_table(**case),
                             veltrane.energy_table(Hamaker=hamaker, dielectric=water_25,
                                                   unit='kT'))
    assert 'hamaker' not in veltrane.characteristics(unit='kT')
    swept = veltrane.sweep(temperature_c=[10, 30], **case)
    assert swept['hamaker'][1] == veltrane.characteristics(temperature_c=30, **case)['hamaker']
    assert 'hamaker' not in veltrane.sweep(temperature_c=[10, 30], unit='kT')


def test_case_of_materials_leaves_the_constant_and_waters_dielectric_to_them(tmp_path):
    path = tmp_path / 'materials.json'
    veltrane.save_case(path, material1='alumina', material2='mica', medium='water', unit='kT')
    case = veltrane.load_case(path)
    assert case['material1'] == 'alumina' and case['material2'] == 'mica'
    assert case['Hamaker'] is None and case['dielectric'] is None
    assert numpy.array_equal(veltrane.energy_table(**case),
                             veltrane.energy_table(material1='alumina', material2='mica',
                                                   medium='water', unit='kT'))
    # A dielectric constant given is kept, and the case file then holds it.
    veltrane.save_case(path, material1='alumina', medium='water', dielectric=80)
    assert veltrane.load_case(path)['dielectric'] == 80
    # Without materials the starting case names none.
    assert veltrane.defaults()['material1'] == 'none'
    assert veltrane.defaults()['material2'] == 'same'
    assert veltrane.defaults()['Hamaker'] == 5 and veltrane.defaults()['dielectric'] == 80
