#!/usr/bin/env bash
# Checks the control fields and the file listing of the Debian package: name, version,
# architecture, section, and a Depends field that names the shared libraries the program links
# and what it loads only at run time.
#   check_deb_fields.sh DEB VERSION [FURTHER_DEPENDENCY...]
set -uo pipefail
deb=$1
version=$2
shift 2

. "$(dirname "$0")/failures.sh"

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {  # NAME VALUE
  local actual
  actual=$(field "$1")
  [ "$actual" = "$2" ] || fail "$1 is '$actual', not '$2'"
}
# The package names of a relation field, without versions or alternatives.
names_in() { field "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/^ *//; s/ *$//' | sed '/^$/d'; }

expect_field Package veltrane
expect_field Version "$version"
expect_field Architecture "$(dpkg --print-architecture)"
expect_field Section science
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description | head -n 1)" ] || fail "no Description"
[ "$(field Description | wc -l)" -gt 1 ] || fail "the Description has no long text"

depends=$(names_in Depends)
for name in \
    libc6 libstdc++6 libqt6core6 libqt6widgets6 libqcustomplot2.1-qt6 \
    libqt6gui6 qt6-image-formats-plugins fonts-liberation fonts-dejavu-core "$@"; do
  grep -qxF "$name" <<<"$depends" || fail "Depends does not name $name: $(field Depends)"
done
for name in libgtest-dev googletest libbenchmark-dev libbenchmark1debian; do
  grep -qxF "$name" <<<"$depends" && fail "Depends names the test framework $name"
done
grep -qxF qt6-wayland < <(names_in Recommends) || fail "Recommends does not name qt6-wayland"

# Every entry belongs to root; the program is executable by everyone.
listing=$(dpkg-deb --contents "$deb")
grep -v ' root/root ' <<<"$listing" && fail "entries above not owned by root"
grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/veltrane$' <<<"$listing" ||
  fail "no executable ./usr/bin/veltrane in the listing"

finish "$deb" "$deb: fields and listing as expected"
