#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Builds the Debian packages from a build folder (veltral, libveltral-dev
# and, when the module is built, python3-veltral), checks their control
# fields, unpacks each into a throwaway root and checks the tree and that
# it runs.
#
#   check-deb.sh BUILD_DIR WITH_GUI VERSION [PYTHON PYTHON_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check-common.sh"

if ! log=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1); then
  printf '%s\n' "$log" >&2
  echo "FAIL: cpack -G DEB could not build the package" >&2
  exit 1
fi
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The one package NAME_*.deb built, its name in $deb, after checking its
# control fields.
package() {
  set -- "$1" "$work"/out/"$1"_*.deb
  if [ $# -ne 2 ] || [ ! -f "$2" ]; then
    echo "FAIL: expected one $1_*.deb in $work/out, found: $(ls "$work/out")" >&2
    exit 1
  fi
  deb=$2
  echo "built $(basename "$deb")"
  [ "$(field Package)" = "$1" ] || fail "Package is '$(field Package)', not $1"
  [ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
  for f in Maintainer Section Description; do
    [ -n "$(field "$f")" ] || fail "$1 has no $f"
  done
  # The Maintainer names the project, at no address reserved for examples.
  case $(field Maintainer) in
    *@example.* | *@*.example\> | *@*.invalid\> | *@*.test\> | *@localhost\>)
      fail "$1's Maintainer is a placeholder: $(field Maintainer)" ;;
  esac
  depends=$(field Depends)
  echo "Depends: $depends"
  depends_names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
}
field() { dpkg-deb --field "$deb" "$1"; }

# The copyright file and changelog that Debian asks of PACKAGE, unpacked in
# ROOT: the licences in the machine-readable format, and this version.
debian_docs() {  # PACKAGE ROOT
  doc=$2/usr/share/doc/$1
  head -n 1 "$doc/copyright" 2>/dev/null |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$1 has no copyright file in the machine-readable format"
  for licence in MIT GPL-3.0-or-later; do
    grep -qx "License: $licence" "$doc/copyright" 2>/dev/null ||
      fail "$1's copyright file does not give the $licence licence"
  done
  top=$(gzip -dc "$doc/changelog.gz" 2>/dev/null | head -n 1)
  case $top in
    "veltral ($version) "*) ;;
    *) fail "$1's changelog does not begin with version $version: '$top'" ;;
  esac
}

package veltral
# Depends comes from dpkg-shlibdeps: the C library always; the C++ runtime
# and Qt with the GUI (veltral-convert carries its C++ runtime inside).
printf '%s\n' "$depends_names" | grep -qxF libc6 || fail "Depends lacks libc6"
if [ "$with_gui" = 1 ]; then
  for lib in libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libqt6charts6; do
    printf '%s\n' "$depends_names" | grep -qxF "$lib" || fail "Depends lacks $lib"
  done
fi
[ "$failures" -eq 0 ] || exit 1

root=$work/root
dpkg -x "$deb" "$root"
debian_docs veltral "$root"
sh "$here/check-layout.sh" "$root/usr" "$with_gui" "$version"

# The packaged (stripped) binaries still work and find their libraries.
answer=$("$root/usr/bin/veltral-convert" --value 0.5 --value -1)
expected=$(printf '0x4000 0100000000000000\n0xFFFF 1111111111111111')
[ "$answer" = "$expected" ] ||
  fail "packaged veltral-convert --value 0.5 --value -1 printed: $answer"
if [ "$with_gui" = 1 ]; then
  missing=$(ldd "$root/usr/bin/veltral" | grep 'not found' || true)
  [ -z "$missing" ] || fail "packaged veltral misses libraries: $missing"
fi
[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb") is complete and runs"

# The C++ library, built against in its own root.
package libveltral-dev
[ "$failures" -eq 0 ] || exit 1
dpkg -x "$deb" "$work/dev-root"
debian_docs libveltral-dev "$work/dev-root"
# Every package whose headers veltral.h reaches is named in Depends, or
# pulled in by one named there.
closure="" queue=$depends_names
while [ -n "$queue" ]; do
  # shellcheck disable=SC2086
  set -- $queue
  p=$1
  shift
  queue=$*
  case " $closure " in *" $p "*) continue ;; esac
  closure="$closure $p"
  queue="$queue $(dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$p" 2>/dev/null |
    tr ',|' '\n\n' | sed 's/^ *//; s/[ (:].*//')"
done
header_packages=$(printf '#include <veltral/veltral.h>\n' |
  "${CXX:-c++}" -std=c++20 -M -I"$work/dev-root/usr/include" \
    -I"$work/dev-root/usr/include/veltral" -x c++ - |
  tr ' \\' '\n\n' | grep '^/' | grep -v "^$work/" | sort -u |
  xargs -r dpkg -S 2>/dev/null | sed 's/:.*//; s/, /\n/g' | sort -u)
[ -n "$header_packages" ] || fail "no package found for the headers veltral.h includes"
for p in $header_packages; do
  case " $closure " in
    *" $p "*) ;;
    *) fail "libveltral-dev's headers need $p, which its Depends ($depends) does not bring" ;;
  esac
done
[ "$failures" -eq 0 ] || exit 1
sh "$here/check-library.sh" "$work/dev-root/usr"

# The Python module: for the Python it was built for, with numpy.
if [ -n "$python" ]; then
  package python3-veltral
  versions=$("$python" -c 'import sys; v = sys.version_info; print(v[0], v[1], v[1] + 1)')
  set -- $versions
  entries=$(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//')
  for dependency in "python3 (>= $1.$2~)" "python3 (<< $1.$3)" python3-numpy; do
    printf '%s\n' "$entries" | grep -qxF "$dependency" ||
      fail "python3-veltral does not depend on $dependency"
  done
  printf '%s\n' "$depends_names" | grep -qxF libstdc++6 || fail "python3-veltral lacks libstdc++6"
  [ "$failures" -eq 0 ] || exit 1
  dpkg -x "$deb" "$work/python-root"
  debian_docs python3-veltral "$work/python-root"
  [ "$failures" -eq 0 ] || exit 1
  sh "$here/check-python.sh" "$python" "$work/python-root/usr/$python_dir" "$version"
fi

# Debian's own checks, where lintian is installed: no error in any package
# (its warnings are shown).
if command -v lintian >/dev/null 2>&1; then
  for deb in "$work"/out/*.deb; do
    report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' ||
      true)
    [ -z "$report" ] || printf '%s\n' "$report"
    ! printf '%s\n' "$report" | grep -q '^E: ' || fail "lintian finds errors in $(basename "$deb")"
  done
  [ "$failures" -eq 0 ] || exit 1
  echo "lintian finds no error in the packages"
else
  echo "lintian is not installed (Debian package lintian): the packages are not checked by it"
fi
