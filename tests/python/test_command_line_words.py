"""veltrane-table given words that Hypothesis puts together from its names, options and values,
with odd bytes among them: it never dies of a signal, exits 0, 1 or 2, writes each refusal as
one line of printable text, and leaves no temporary file."""
import os
import subprocess
import tempfile

from hypothesis import HealthCheck, given, settings, strategies as st

TABLE = os.environ['VELTRANE_TABLE']

NAMES = [b'radius1', b'radius2', b'length', b'Hamaker', b'hamaker', b'temperature_c', b'ion_conc',
         b'cation_valence', b'zeta', b'ZETA', b'adl_conc', b'min_d', b'max_d', b'step', b'shape',
         b'repulsion', b'unit', b'radius', b'']
VALUES = [b'10', b'-30', b'0', b'0.05', b'1e6', b'1e999', b'nan', b'50.5', b' 20 ', b'plate',
          b'plate ', b'steric', b'kT', b'sphere\n', b'9223372036854775807', b'5\x1b[2J', b'\x7f',
          b'\xff\xfe', b'']
SWEEP_PARTS = [b'1', b'2', b'0.001', b'-5', b'9223372036854775807', b'x', b'']
COUNTS = [b'1', b'2', b'3', b'0', b'-1', b'1000001', b'99999999999999999999', b'']
OPTIONS = [b'--characteristics', b'--json', b'--ccc', b'--digits=full', b'--digits=six', b'-o',
           b'-o', b'out.csv', b'-', b'--output=', b'--bogus', b'-h', b'--sweep']

odd_bytes = st.binary(min_size=1, max_size=6).map(lambda b: b.replace(b'\0', b'?'))
parameter = st.builds(lambda n, v: n + b'=' + v, st.sampled_from(NAMES),
                      st.one_of(st.sampled_from(VALUES), odd_bytes))
sweep = st.builds(
    lambda n, a, b, c, log: b'--sweep=' + n + b'=' + a + b':' + b + b':' + c + log,
    st.sampled_from(NAMES), st.sampled_from(SWEEP_PARTS), st.sampled_from(SWEEP_PARTS),
    st.sampled_from(COUNTS), st.sampled_from([b'', b':log', b':lin']))
word = st.one_of(parameter, sweep, st.sampled_from(OPTIONS), odd_bytes)


@settings(max_examples=150, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(words=st.lists(word, max_size=6))
def test_any_words_end_in_a_status_and_lines_of_plain_text(words):
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([TABLE, *words], cwd=folder, capture_output=True, timeout=120)
        left = [name for name in os.listdir(folder) if name.startswith('.veltrane-')]
    assert result.returncode in (0, 1, 2), (words, result.returncode, result.stderr)
    assert not left, words
    if result.returncode == 0:
        if b'-h' not in words:
            assert result.stderr == b'', (words, result.stderr)
        return
    # One line per refusal (a case may have several problems), each of printable text.
    message = result.stderr
    assert message.endswith(b'\n'), (words, message)
    lines = message[:-1].split(b'\n')
    for line in lines:
        assert line.startswith(b'veltrane-table: '), (words, message)
        assert not any(b < 0x20 or b == 0x7f for b in line), (words, message)
    if result.returncode == 2:
        assert result.stdout == b'', words
    else:
        assert len(lines) == 1, (words, message)
