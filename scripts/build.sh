#!/usr/bin/env bash
# Installs what is missing, then configures and builds Veltrane in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build build
