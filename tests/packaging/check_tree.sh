#!/usr/bin/env bash
# Checks an installed tree (a scratch prefix, or the /usr of the unpacked package): every file
# that Veltrane installs is there, nothing else is, the icon has each of its sizes, and the
# desktop entry, the metainfo and the README point at files that the tree holds, and the
# licence is given.
#   check_tree.sh ROOT APP_ID [FURTHER_FILE...]
# FURTHER_FILE: a path below ROOT that some other folder installs (bin/veltrane-table, say).
set -uo pipefail
root=$1
id=$2
shift 2

. "$(dirname "$0")/failures.sh"

icon_sizes=(16 24 32 48 64 128 256)
expected=(
  bin/veltrane
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/doc/veltrane/README.md
  share/doc/veltrane/copyright
  "$@"
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "missing: $file"
done
[ -x "$root/bin/veltrane" ] || fail "bin/veltrane is not executable"

# Nothing besides: no headers, static libraries or test programs. The README's pictures are
# checked against its links below.
while IFS= read -r file; do
  case "$file" in share/doc/veltrane/docs/*) continue ;; esac
  printf '%s\n' "${expected[@]}" | grep -qxF -- "$file" || fail "not expected: $file"
done < <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)

for size in "${icon_sizes[@]}"; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || continue
  actual=$(identify -format '%wx%h' "$png" 2>&1)
  [ "$actual" = "${size}x${size}" ] || fail "$png is $actual, not ${size}x${size}"
done

entry="$root/share/applications/$id.desktop"
if [ -f "$entry" ]; then
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -n "$exec_program" ] && [ -x "$root/bin/$exec_program" ] ||
    fail "the desktop entry starts '$exec_program', which is not in bin/"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the desktop entry's icon '$icon' is not installed"
fi

metainfo="$root/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ -n "$launchable" ] && [ -f "$root/share/applications/$launchable" ] ||
    fail "the metainfo launches '$launchable', which is not installed"
  while IFS= read -r binary; do
    [ -x "$root/bin/$binary" ] || fail "the metainfo provides '$binary', which is not in bin/"
  done < <(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
  # The program links QCustomPlot (GPL-3.0): the metainfo and the copyright file say so, and
  # neither names a home page, which the project does not have.
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo does not give the licence GPL-3.0-or-later"
  ! grep -q '<url' "$metainfo" || fail "the metainfo names a web address"
fi
copyright="$root/share/doc/veltrane/copyright"
if [ -f "$copyright" ]; then
  grep -q '^License: GPL-3.0-or-later$' "$copyright" ||
    fail "the copyright file does not give the licence GPL-3.0-or-later"
fi

readme="$root/share/doc/veltrane/README.md"
if [ -f "$readme" ]; then
  while IFS= read -r picture; do
    [ -f "$root/share/doc/veltrane/$picture" ] || fail "the README shows $picture, which is not installed"
  done < <(grep -o '](docs/[^)]*)' "$readme" | sed 's/^](//; s/)$//')
fi

finish "$root" "$root holds ${#expected[@]} files as expected, with the README's pictures"
