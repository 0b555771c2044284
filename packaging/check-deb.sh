#!/bin/sh
# Builds the Debian package from a build folder, checks its control fields,
# unpacks it into a throwaway root and checks the tree and that it runs.
#
#   check-deb.sh BUILD_DIR WITH_GUI VERSION
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check-common.sh"

if ! log=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1); then
  printf '%s\n' "$log" >&2
  echo "FAIL: cpack -G DEB could not build the package" >&2
  exit 1
fi
set -- "$work"/out/veltral_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "FAIL: expected one veltral_*.deb in $work/out, found: $*" >&2
  exit 1
fi
deb=$1
echo "built $(basename "$deb")"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = veltral ] || fail "Package is '$(field Package)', not veltral"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
for f in Maintainer Section Description; do
  [ -n "$(field "$f")" ] || fail "the package has no $f"
done
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
# Depends comes from dpkg-shlibdeps: the C++ runtime always, Qt with the GUI.
for lib in libc6 libstdc++6; do
  printf '%s\n' "$depends_names" | grep -qxF "$lib" || fail "Depends lacks $lib"
done
if [ "$with_gui" = 1 ]; then
  for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6charts6; do
    printf '%s\n' "$depends_names" | grep -qxF "$lib" || fail "Depends lacks $lib"
  done
fi
[ "$failures" -eq 0 ] || exit 1

root=$work/root
dpkg -x "$deb" "$root"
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
