#!/usr/bin/env bash
# Runs the installed command line and imports the installed Python module from a scratch
# prefix, as Debian's python3 would find it under /usr.
#   check_scripting_installed.sh PREFIX PYTHON GOLDEN_CSV [MODULE_FILE]
# Without MODULE_FILE (a build without the module) only the command line is checked.
set -uo pipefail
prefix=$1
python=$2
golden=$3
module=${4:-}

. "$(dirname "$0")/failures.sh"

"$prefix/bin/veltrane-table" | cmp -s - "$golden" ||
  fail "the installed veltrane-table does not write the default export"

if [ -n "$module" ]; then
  # The folder Debian's python3 searches for packages of the system, once the prefix is /usr.
  "$python" -c 'import sys; sys.exit("/usr/lib/python3/dist-packages" not in sys.path)' ||
    fail "$python does not search /usr/lib/python3/dist-packages"
  [ -f "$prefix/lib/python3/dist-packages/$module" ] || fail "missing: lib/python3/dist-packages/$module"
  rows=$(cd / && PYTHONPATH="$prefix/lib/python3/dist-packages" "$python" -c \
    'import veltrane; print(veltrane.energy_table().shape[0])' 2>&1)
  [ "$rows" = 200 ] || fail "the installed module does not give the default table: $rows"
fi

finish "$prefix" "the installed veltrane-table${module:+ and Python module} work"
