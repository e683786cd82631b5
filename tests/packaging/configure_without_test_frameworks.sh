#!/usr/bin/env bash
# Configures the project as the package build does (its preset), with GoogleTest and Google Benchmark
# hidden from CMake, and checks that the package can be made from that build folder.
#   configure_without_test_frameworks.sh SOURCE_FOLDER SCRATCH_BUILD_FOLDER
set -euo pipefail
rm -rf "$2"
(cd "$1" && cmake --preset package -B "$2" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON) > "$2.log" ||
  { cat "$2.log"; exit 1; }
[ -f "$2/CPackConfig.cmake" ] || { echo "no CPackConfig.cmake in $2"; exit 1; }
grep -q 'set(CPACK_GENERATOR "DEB")' "$2/CPackConfig.cmake" || { echo "the package is not a .deb"; exit 1; }
rm -rf "$2" "$2.log"
