"""Case files from Python beside veltrane-table: a case written by either opens in the other
and computes the same table; a bad file is refused by its key."""
import os
import pathlib
import subprocess
import tempfile

import numpy
import pytest
from hypothesis import assume, given, settings, strategies as st

import veltrane

TABLE = os.environ['VELTRANE_TABLE']

CASES = [
    {},
    {'shape': 'cylinder', 'repulsion': 'steric', 'unit': 'kT', 'length': 50.25,
     'adl_conc': 12, 'interaction': -0.0, 'step': 0.01},
    {'shape': 'plate', 'radius1': 30, 'zeta': -40, 'unit': 'kT', 'max_d': 100, 'step': 0.001},
    {'ion_conc': 0.1 + 0.2, 'Hamaker': 2 / 3, 'temperature_c': -20.5, 'min_d': 1e-5},
]


def command_line(*words):
    return subprocess.run([TABLE, *words], capture_output=True, check=True).stdout


@pytest.mark.parametrize('case', CASES)
def test_a_case_written_by_either_opens_in_the_other_with_the_same_table(case, tmp_path):
    from_python = tmp_path / 'python.json'
    from_command_line = tmp_path / 'command-line.json'
    veltrane.save_case(from_python, **case)
    words = ['%s=%r' % item if isinstance(item[1], float) else '%s=%s' % item
             for item in case.items()]
    table_text = command_line(*words, '--digits=full', '--save-case', str(from_command_line))

    # The same case is the same file, whoever wrote it.
    assert from_python.read_bytes() == from_command_line.read_bytes()
    assert command_line('--case', str(from_python), '--digits=full') == table_text
    for path in (from_python, from_command_line):
        opened = veltrane.load_case(path)
        assert numpy.array_equal(veltrane.energy_table(**opened), veltrane.energy_table(**case))
        # Every value keeps its bits; an int given for a real number is read as a float, as
        # every function reads it.
        for name, value in case.items():
            assert opened[name] == value and repr(opened[name]) == repr(value) or \
                isinstance(value, int) and repr(opened[name]) == repr(float(value))


def test_loaded_case_is_every_parameter_and_goes_to_every_function(tmp_path):
    path = tmp_path / 'case.json'
    veltrane.save_case(str(path), unit='kT', zeta=30)
    case = veltrane.load_case(str(path))
    assert case == dict(veltrane.defaults(), unit='kT', zeta=30)
    assert veltrane.characteristics(**case) == veltrane.characteristics(unit='kT', zeta=30)
    swept = veltrane.sweep(**dict(case, zeta=[30, 40]))
    assert swept['axes']['zeta'].tolist() == [30, 40]
    vdw, repulsion, total = veltrane.energy([1.0, 2.0], **case)
    assert total.tolist() == (vdw + repulsion).tolist()
    plate = tmp_path / 'plate.json'
    veltrane.save_case(path=plate, shape='plate', radius1=20)
    assert 'radius2' not in veltrane.load_case(plate)


BAD_FILES = [
    ('{"format": "veltrane-case", "version": 1, "anion_valence": 2.5}',
     'anion_valence=2.5: Anion Valence must be a whole number'),
    ('{"format": "veltrane-case", "version": 1, "Hamaker": 0}',
     'Hamaker=0: Hamaker Const. must be from 0.1 to 100'),
    ('{"format": "veltrane-case", "version": 1, "unit": "joule"}',
     'unit="joule": the choices of unit are erg, kT, nN, mN/m and kPa'),
    ('{"format": "veltrane-case", "version": 1, "radius": 5}', 'no parameter is named "radius"'),
    ('{"format": "veltrane-case", "version": 3}', 'version 3: the case was written by a newer'),
    ('{"format": "veltrane-case", "version": 1, "step": "0.1"}',
     'step: expected a number, not the text "0.1"'),
    ('not json', 'it is not JSON: parse error at line 1, column 2'),
]


@pytest.mark.parametrize('text, reason', BAD_FILES)
def test_bad_files_are_refused_by_their_key_in_both(text, reason, tmp_path):
    path = tmp_path / 'bad.json'
    path.write_text(text)
    with pytest.raises(ValueError) as refused:
        veltrane.load_case(path)
    assert str(refused.value).startswith(str(path) + ': ' + reason)
    result = subprocess.run([TABLE, '--case', str(path)], capture_output=True)
    assert result.returncode == 2
    assert result.stderr.decode().startswith('veltrane-table: --case %s: %s' % (path, reason))


def test_save_case_refuses_before_it_writes(tmp_path):
    path = tmp_path / 'case.json'
    with pytest.raises(ValueError, match=r'^Hamaker=200: Hamaker Const\. must be from 0\.1 to 100$'):
        veltrane.save_case(path, Hamaker=200)
    with pytest.raises(TypeError, match='no parameter is named "hamaker"'):
        veltrane.save_case(path, hamaker=5)
    with pytest.raises(TypeError, match='takes the path once'):
        veltrane.save_case(unit='kT')
    with pytest.raises(FileNotFoundError):
        veltrane.save_case(tmp_path / 'no-folder' / 'case.json')
    assert list(tmp_path.iterdir()) == []
    path.write_text('kept')
    with pytest.raises(ValueError):
        veltrane.save_case(pathlib.Path(path), cation_valence=1.5)
    assert path.read_text() == 'kept'


# Numbers of every size the rules let through come back from the file to the bit, and whole
# numbers as ints.
@settings(max_examples=80, deadline=None)
@given(interaction=st.floats(allow_nan=False, allow_infinity=False),
       temperature_c=st.floats(min_value=-273, max_value=1e300),
       ion_conc=st.floats(min_value=0, exclude_min=True, max_value=1e3),
       zeta=st.floats(allow_nan=False, allow_infinity=False),
       cation_valence=st.integers(min_value=1, max_value=2**63 - 1),
       shape=st.sampled_from(['sphere', 'cylinder', 'plate', 'sphere-plate']))
def test_any_accepted_case_reads_back_to_the_bit(interaction, temperature_c, ion_conc, zeta,
                                                 cation_valence, shape):
    case = {'shape': shape, 'repulsion': 'steric', 'interaction': interaction,
            'temperature_c': temperature_c, 'ion_conc': ion_conc, 'zeta': zeta,
            'cation_valence': cation_valence}
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'case.json')
        try:
            veltrane.save_case(path, **case)
        except ValueError:
            assume(False)  # a case the rules refuse is not written
        opened = veltrane.load_case(path)
    for name, value in case.items():
        assert type(opened[name]) is type(value) and repr(opened[name]) == repr(value), name
