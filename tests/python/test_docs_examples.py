"""The examples in docs/ run against the module as built and draw their figures."""
import os
import pathlib
import subprocess
import sys

import pytest

DOCS = pathlib.Path(__file__).resolve().parents[2] / 'docs'


@pytest.mark.parametrize('script, arguments', [
    ('case_sweep.py', [str(DOCS / 'example-case.json')]),
    ('barrier_sweep.py', []),
    ('nonlinear_double_layer.py', []),
])
def test_example_draws_its_figure(script, arguments, tmp_path):
    figure = tmp_path / 'figure.png'
    subprocess.run([sys.executable, str(DOCS / script), *arguments, str(figure)],
                   cwd=tmp_path, check=True, capture_output=True, env=dict(os.environ))
    assert figure.read_bytes().startswith(b'\x89PNG\r\n\x1a\n')
