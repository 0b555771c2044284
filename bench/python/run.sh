#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# The Python module against numpy's own ways on 1e7 float64 values, 16-bit
# two's complement, round: encode against the numpy idiom, reading, encoding
# and writing a memh file against np.loadtxt + the idiom + np.savetxt, and
# the peak memory of each, and encode, decode and report on 1 thread against
# 8, side by side in one run (bench.py).
# Usage: bench/python/run.sh [WORK_FOLDER] [COUNT]   (default: a temporary folder, 1e7)
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
scripts/install-deps

build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_GUI=OFF \
  -DVELTRAL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target veltral_python veltral-bench-generate

if [ $# -ge 1 ]; then
  work=$1
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/veltral-bench-python.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
count=${2:-10000000}
samples="$work/samples-$count.txt"
[ -s "$samples" ] || "$build/bench/engine/veltral-bench-generate" "$count" >"$samples"
echo "Work folder: $work; $(wc -c <"$samples") bytes of samples"

PYTHONPATH="$build/python" /usr/bin/python3 "$root/bench/python/bench.py" "$samples" "$work"
