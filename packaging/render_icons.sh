#!/usr/bin/env bash
# Draws the PNG sizes of the icon from veltrane.svg into icons/. Run it after changing the SVG
# and commit the result: the PNGs are kept in the repository so that building the package needs
# no SVG renderer. Needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p icons
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" veltrane.svg --output "icons/veltrane-$size.png"
done
