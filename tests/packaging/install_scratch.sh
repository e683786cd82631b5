#!/usr/bin/env bash
# Installs the build into an empty scratch prefix, as a user's `cmake --install` would.
#   install_scratch.sh BUILD_FOLDER PREFIX
set -euo pipefail
rm -rf "$2"
cmake --install "$1" --prefix "$2"
