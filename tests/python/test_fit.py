"""veltrane.fit(): the data as a path, a DataFrame or arrays, the values found again, the result's
keys, fields the data cannot see, the same answer as veltrane-table --fit, and the refusals."""
import json
import os
import subprocess

import numpy as np
import pytest

import veltrane

PROBE = dict(radius1=1000, radius2=1000, ion_conc=0.001)
TRUE = dict(zeta=-32.4, Hamaker=0.83)
D = np.linspace(1.0, 40.0, 50)


def force_curve(**case):
    """F/R (mN/m) of the probe at D, from the model itself."""
    return veltrane.energy(D, unit='mN/m', **dict(PROBE, **case))[-1]


@pytest.fixture
def data_file(tmp_path):
    path = tmp_path / 'afm.csv'
    y = force_curve(**TRUE)
    path.write_text('d(nm),F/R(mN/m),sigma\n' +
                    ''.join(f'{d!r},{v!r},0.01\n' for d, v in zip(D, y)))
    return path


def test_finds_the_values_from_a_path_a_dataframe_and_arrays(data_file):
    pandas = pytest.importorskip('pandas')
    y = force_curve(**TRUE)
    frame = pandas.DataFrame({'d(nm)': D, 'F/R(mN/m)': y, 'sigma': np.full(D.size, 0.01)})
    start = dict(PROBE, zeta=-20, Hamaker=2)
    for data, extra in ((data_file, {}), (str(data_file), {}), (frame, {}),
                        ((D, y, np.full(D.size, 0.01)), {'quantity': 'F/R(mN/m)'})):
        result = veltrane.fit(data, vary=['zeta', 'Hamaker'], **extra, **start)
        assert result['values']['zeta'] == pytest.approx(-32.4, rel=1e-8)
        assert result['values']['Hamaker'] == pytest.approx(0.83, rel=1e-8)
        assert result['fields'] == ['zeta', 'Hamaker']
        assert all(result['determined'].values())
        assert result['weighted'] and result['dof'] == D.size - 2
        assert result['correlation'].shape == (2, 2)
        assert result['residuals']['d'] == pytest.approx(D)
        assert result['residuals']['normalized'].shape == D.shape
        assert result['case']['unit'] == 'mN/m'
        assert result['case']['zeta'] == pytest.approx(-32.4, rel=1e-8)
        assert result['quantity'] == 'F/R(mN/m)'


def test_without_sigma_and_with_bounds():
    y = force_curve(**TRUE)
    result = veltrane.fit((D, y), vary=['zeta', 'Hamaker'], quantity='Total(mN/m)',
                          bounds={'zeta': (-80, -5), 'Hamaker': (0.1, None)},
                          **dict(PROBE, zeta=-20, Hamaker=2))
    assert result['values']['zeta'] == pytest.approx(-32.4, rel=1e-8)
    assert not result['weighted']
    assert result['residuals']['sigma'] is None
    assert result['residuals']['normalized'] is None


def test_fitted_case_is_saved_and_gives_the_measured_curve(tmp_path, data_file):
    result = veltrane.fit(data_file, vary=['zeta', 'Hamaker'], **dict(PROBE, zeta=-20))
    veltrane.save_case(tmp_path / 'fitted.json', **result['case'])
    case = veltrane.load_case(tmp_path / 'fitted.json')
    assert veltrane.energy(D, **case)[-1] == pytest.approx(force_curve(**TRUE), rel=1e-7, abs=1e-12)


def test_a_field_the_data_cannot_see_has_no_error(data_file):
    result = veltrane.fit(data_file, vary=['zeta', 'radius1'], **dict(PROBE, Hamaker=0.83))
    assert result['determined'] == {'zeta': True, 'radius1': False}
    assert result['errors']['radius1'] is None
    assert result['notes']['radius1'] == 'not determined by the data: they do not depend on it'
    assert np.isnan(result['correlation'][0, 1])


def test_agrees_with_the_command_line(data_file):
    words = ['radius1=1000', 'radius2=1000', 'ion_conc=0.001', 'zeta=-20']
    line = subprocess.run([os.environ['VELTRANE_TABLE'], '--fit', str(data_file), '--vary',
                           'zeta,Hamaker', '--json'] + words,
                          capture_output=True, check=True, text=True).stdout
    printed = json.loads(line)
    result = veltrane.fit(data_file, vary=['zeta', 'Hamaker'], **dict(PROBE, zeta=-20))
    for name in ('zeta', 'Hamaker'):
        assert printed['values'][name]['value'] == result['values'][name]
        assert printed['values'][name]['error'] == result['errors'][name]
    assert printed['chi2'] == result['chi2']


@pytest.mark.parametrize('call, error, message', [
    (lambda f: veltrane.fit(f), TypeError, 'fit() needs vary='),
    (lambda f: veltrane.fit(f, vary=['colour']), ValueError, 'vary: '),
    (lambda f: veltrane.fit(f, vary=['zeta'], bounds={'Hamaker': (1, 2)}), ValueError,
     'bounds: Hamaker is not one of vary'),
    (lambda f: veltrane.fit(f, vary=['zeta'], bounds={'zeta': (1,)}), TypeError,
     'bounds of zeta: expected (low, high)'),
    (lambda f: veltrane.fit(f, vary=['zeta'], unit='kT'), ValueError,
     'the data are in mN/m: leave unit out, or give unit=mN/m'),
    (lambda f: veltrane.fit((D, D), vary=['zeta']), TypeError, 'data as arrays needs quantity='),
    (lambda f: veltrane.fit((D, D * np.nan), vary=['zeta'], quantity='Total(kT)'), ValueError,
     'data: line 2, column 2: cannot read "nan" as a real number'),
    (lambda f: veltrane.fit(42, vary=['zeta']), TypeError, 'data is a path, a pandas DataFrame'),
    (lambda f: veltrane.fit(f.parent / 'none.csv', vary=['zeta']), FileNotFoundError, ''),
    (lambda f: veltrane.fit(f, vary=['zeta'], quantity='W'), TypeError, 'quantity= names'),
    (lambda f: veltrane.fit(([1, 2.5], [0.1, 0.01]), vary=['zeta'], quantity='ccc(M)'),
     ValueError, 'data: line 3, column 1: cannot read "2.5" as a whole number'),
    (lambda f: veltrane.fit(([1, 2], [0.1, 0.01]), vary=['ion_conc'], quantity='log10_ccc'),
     ValueError, 'cannot vary ion_conc: the critical concentrations are concentrations'),
])
def test_refusals(data_file, call, error, message):
    with pytest.raises(error) as raised:
        call(data_file)
    assert str(raised.value).startswith(message) or message in str(raised.value)


def test_a_bad_file_names_its_line(tmp_path):
    path = tmp_path / 'bad.csv'
    path.write_text('ion_conc(M),W,sigma\n0.01,10,1\n0.02,5,-1\n')
    with pytest.raises(ValueError, match=r'bad\.csv: line 3, column 3: sigma must be above 0, '
                                         r'not -1$'):
        veltrane.fit(path, vary=['zeta'])


def ccc_of(valences, **case):
    """The critical coagulation concentrations (mol/L) of z:z electrolytes, from the model."""
    return np.array([veltrane.ccc(cation_valence=z, anion_valence=z, **case)['ccc']
                     for z in valences])


def test_critical_concentrations_from_a_path_a_dataframe_and_arrays(tmp_path):
    pandas = pytest.importorskip('pandas')
    z = np.array([1, 2, 3])
    c = ccc_of(z, zeta=-35, Hamaker=2)
    path = tmp_path / 'ccc.csv'
    path.write_text('valence,ccc(M),sigma\n' +
                    ''.join(f'{v},{x!r},{0.05 * x!r}\n' for v, x in zip(z, c)))
    frame = pandas.DataFrame({'valence': z, 'log10_ccc': np.log10(c)})
    for data, extra in ((path, {}), (frame, {}), ((z, c, 0.05 * c), {'quantity': 'ccc(M)'})):
        result = veltrane.fit(data, vary=['zeta', 'Hamaker'], zeta=-20, Hamaker=1, **extra)
        assert result['values']['zeta'] == pytest.approx(-35, rel=1e-8)
        assert result['values']['Hamaker'] == pytest.approx(2, rel=1e-8)
        assert all(result['determined'].values())
        assert result['residuals']['valence'] == pytest.approx(z)
        assert result['residuals']['model'] == pytest.approx(
            c if result['quantity'] == 'ccc(M)' else np.log10(c), rel=1e-8)


def test_critical_concentrations_of_salts_as_arrays_agree_with_the_command_line(tmp_path):
    salts = ['1:1', '2:1', '3:1']
    c = np.array([veltrane.ccc(electrolyte='salt', cation_valence=int(s[0]),
                               anion_valence=int(s[2]), zeta=-35, Hamaker=2)['ccc']
                  for s in salts])
    noisy = c * np.array([1.04, 0.97, 1.02])
    result = veltrane.fit((salts, noisy, 0.05 * noisy), quantity='ccc(M)',
                          vary=['zeta', 'Hamaker'], zeta=-20, Hamaker=1)
    assert result['residuals']['salt'] == salts
    # The residual of a ccc(M) is log10(measured / model), as it is fitted.
    assert result['residuals']['residual'] == pytest.approx(
        np.log10(noisy / result['residuals']['model']), rel=1e-12)
    path = tmp_path / 'salts.csv'
    path.write_text('salt,ccc(M),sigma\n' +
                    ''.join(f'{s},{x!r},{0.05 * x!r}\n' for s, x in zip(salts, noisy)))
    line = subprocess.run([os.environ['VELTRANE_TABLE'], '--fit', str(path), '--vary',
                           'zeta,Hamaker', '--json', 'zeta=-20', 'Hamaker=1'],
                          capture_output=True, check=True, text=True).stdout
    printed = json.loads(line)
    for name in ('zeta', 'Hamaker'):
        assert printed['values'][name]['value'] == result['values'][name]
        assert printed['values'][name]['error'] == result['errors'][name]
    assert printed['chi2'] == result['chi2']
