#!/usr/bin/env bash
# Builds the Debian package of the build folder into OUTPUT and unpacks it into OUTPUT/root, so
# that the checks can read its control fields and its files.
#   build_deb.sh BUILD_FOLDER OUTPUT
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
debs=("$out"/veltrane_*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one veltrane_*.deb in $out, found: ${debs[*]}"
  exit 1
fi
dpkg-deb --extract "${debs[0]}" "$out/root"
