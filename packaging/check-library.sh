#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Checks an installed Veltral C++ library: every public header compiles on
# its own, the private ones are not there, and the example program under
# examples/library builds against it with CMake and with pkg-config, runs,
# and writes what it should.
#
#   check-library.sh PREFIX
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 1 ]; then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
prefix=$1
example=$here/../examples/library
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d "${TMPDIR:-/tmp}/veltral-library.XXXXXX")
trap 'rm -rf "$work"' EXIT
cxx=${CXX:-c++}

[ -f "$prefix/include/veltral/veltral.h" ] || fail "$prefix/include/veltral/veltral.h is missing"
headers=$(cd "$prefix/include" && find veltral -name '*.h' | sort)
# Only the source tree's own include paths could hide a header left out;
# the headers include each other by room path, under include/veltral/.
for header in $headers; do
  printf '#include <%s>\n' "$header" |
    "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -I"$prefix/include" -I"$prefix/include/veltral" \
      -x c++ - ||
    fail "$header does not compile on its own"
done
for private in words/encoder.h words/wide_uint.h files/output_file.h files/sample_reader.h \
  formats/text_scanner.h formats/memory_file_writers.h; do
  [ ! -e "$prefix/include/veltral/$private" ] || fail "the private header $private is installed"
done
[ "$failures" -eq 0 ] || exit 1

expected=$(printf '%s\n' "10000 0.5" "38000 -0.25" "03333 0.09999847412109375" "00000 0" \
  "20000 -1")
check_run() {  # PROGRAM HOW
  answer=$("$1" "$work/taps.coe") || { fail "the example built by $2 failed"; return; }
  [ "$answer" = "$expected" ] || fail "the example built by $2 printed: $answer"
  grep -qx 'memory_initialization_vector=' "$work/taps.coe" ||
    fail "the example built by $2 wrote no COE file"
  rm -f "$work/taps.coe"
}

if ! log=$(cmake -S "$example" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" 2>&1 && cmake --build "$work/cmake" 2>&1); then
  printf '%s\n' "$log" >&2
  fail "examples/library does not build with find_package(Veltral)"
else
  check_run "$work/cmake/taps" "CMake"
fi

pc=$(find "$prefix" -name veltral.pc | head -n 1)
if [ -z "$pc" ]; then
  fail "veltral.pc is not installed"
else
  flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs veltral)
  # shellcheck disable=SC2086
  if "$cxx" -std=c++20 "$example/taps.cpp" $flags -o "$work/taps"; then
    check_run "$work/taps" "pkg-config ($flags)"
  else
    fail "examples/library/taps.cpp does not build with pkg-config: $flags"
  fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "library in $prefix: $(echo $headers | wc -w) headers, the example builds both ways and runs"
