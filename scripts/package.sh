#!/usr/bin/env bash
# Builds the Debian package of Veltrane in build-package/ and installs it with apt, which also
# brings in everything the program needs at run time. Builds neither the tests nor the
# benchmarks. Works as root or through sudo.
#   package.sh               build and install
#   package.sh --build-only  build build-package/veltrane_<version>_<arch>.deb only
# Remove it again with: apt-get remove veltrane
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --package
cmake --preset package
cmake --build build-package
rm -f build-package/veltrane_*.deb
(cd build-package && cpack)
deb=$(echo "$PWD"/build-package/veltrane_*.deb)
echo "Package: $deb"

[ "${1:-}" = --build-only ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y "$deb"
echo "Installed. Start Veltrane from the desktop's menu (Science) or as: veltrane"
