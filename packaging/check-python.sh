#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Checks an installed Python module veltral: it is imported from the given
# folder (no other copy), converts and writes a file, and carries its type
# stub.
#
#   check-python.sh PYTHON FOLDER VERSION
set -eu
if [ $# -ne 3 ]; then
  echo "usage: $0 PYTHON FOLDER VERSION" >&2
  exit 2
fi
python=$1 folder=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/veltral-python.XXXXXX")
trap 'rm -rf "$work"' EXIT
for f in __init__.py __init__.pyi py.typed; do
  if [ ! -f "$folder/veltral/$f" ]; then
    echo "FAIL: $folder/veltral/$f is missing" >&2
    exit 1
  fi
done
# From a folder of its own, so that nothing but FOLDER offers the module.
cd "$work"
if ! "$python" -I -c '
import sys
sys.path.insert(0, sys.argv[1])
import numpy as np
import veltral
assert veltral.__file__.startswith(sys.argv[1]), veltral.__file__
assert veltral.__version__ == sys.argv[2], veltral.__version__
w = veltral.Word(bits=18, code="tc", mode="convergent")
veltral.write("taps.coe", w.encode(np.array([0.5, -0.25, 2.0**-18])), w, "coe")
with open("taps.coe") as f:
    text = f.read()
assert text == ("; 18-bit two'"'"'s complement words, 17 fraction bits, mode convergent, "
                "overflow saturate\n"
                "memory_initialization_radix=16;\nmemory_initialization_vector=\n"
                "10000,\n38000,\n00000;\n"), text
' "$folder" "$version"; then
  echo "FAIL: import veltral from $folder with $python" >&2
  exit 1
fi
echo "module veltral in $folder imports with $python and writes its files"
