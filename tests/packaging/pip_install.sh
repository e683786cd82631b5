#!/usr/bin/env bash
# pip installs the source tree into a scratch virtual environment that uses the system's
# packages, offline and with Debian's own build tools, and runs what it installed from there.
#   pip_install.sh SOURCE_FOLDER WORK_FOLDER PYTHON GOLDEN_CSV
# The build folder in WORK_FOLDER is kept between runs, so that a second run builds only what
# changed.
set -euo pipefail
source=$1
work=$2
python=$3
golden=$4

rm -rf "$work/venv" "$work/out"
mkdir -p "$work/out"
"$python" -m venv --system-site-packages "$work/venv"
egg_info_before=$(ls -d "$source"/*.egg-info 2>/dev/null || true)
VELTRANE_PIP_BUILD_DIR="$work/build" \
  "$work/venv/bin/pip" install --quiet --no-build-isolation --no-index "$source"
# The source tree is left as it was: setuptools' folders went into the build folder.
[ "$(ls -d "$source"/*.egg-info 2>/dev/null || true)" = "$egg_info_before" ]

cd "$work/out"
# The module comes from the environment, not the build folder, and is the project's.
"$work/venv/bin/python" - "$work/venv" "$source" <<'PY'
import pathlib
import re
import sys
from importlib import metadata

import veltrane

venv, source = (pathlib.Path(p).resolve() for p in sys.argv[1:])
assert pathlib.Path(veltrane.__file__).resolve().is_relative_to(venv), veltrane.__file__
version = re.search(r'project\(Veltrane VERSION ([0-9.]+)',
                    (source / 'CMakeLists.txt').read_text()).group(1)
assert veltrane.__version__ == metadata.version('veltrane') == version
meta = metadata.metadata('veltrane')
assert meta['License'] == 'GPL-3.0-or-later', meta['License']
assert 'License :: OSI Approved :: GNU General Public License v3 or later (GPLv3+)' in \
    meta.get_all('Classifier')
veltrane.save_case('case.json', unit='kT', zeta=30)
table = veltrane.energy_table(**veltrane.load_case('case.json'))
assert table.shape == (200, 4)
PY
# The command, installed beside the interpreter, writes the export's table.
"$work/venv/bin/veltrane-table" > default.csv
cmp default.csv "$golden"
"$work/venv/bin/veltrane-table" --case case.json --characteristics | grep -q '^unit: kT$'
echo "pip install into $work/venv: module and command work"
