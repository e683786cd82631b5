#!/usr/bin/env bash
# Installs, only where missing, every Debian package that building, running and testing
# Veltrane needs. Works as root or through sudo.
#   setup.sh [PACKAGE...]            everything, and the packages named
#   setup.sh --package [PACKAGE...]  only what building the Debian package needs
set -euo pipefail

# Building the program, its Python module and its Debian package (dpkg-dev and file find the
# shared libraries the package depends on).
build=(
  g++ cmake ninja-build pkg-config libboost-dev
  qt6-base-dev qt6-svg-dev libqcustomplot-dev libpng-dev
  pybind11-dev python3-dev nlohmann-json3-dev zlib1g-dev libsleef-dev
  libgsl-dev
  dpkg-dev file
)
# What the program loads at run time; the Debian package brings these in by itself.
run=(qt6-image-formats-plugins qt6-qpa-plugins fonts-liberation fonts-dejavu-core fontconfig)
# The tests, benchmarks and the checks of the desktop entry and metainfo; pytest, numpy and
# Hypothesis for the Python module's tests; venv, pip, setuptools and wheel for the test of
# `pip install --no-build-isolation .`; matplotlib for the examples in docs/.
test=(
  libgtest-dev libbenchmark-dev
  python3-pytest python3-numpy python3-hypothesis python3-pandas
  python3-venv python3-pip python3-setuptools python3-wheel
  python3-matplotlib
  xvfb xauth xdotool imagemagick poppler-utils
  desktop-file-utils appstream
)

if [ "${1:-}" = --package ]; then
  shift
  packages=("${build[@]}")
else
  packages=("${build[@]}" "${run[@]}" "${test[@]}")
fi
if [ "$#" -gt 0 ]; then
  packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
