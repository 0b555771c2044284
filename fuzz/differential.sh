#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Builds the number reader's differential run with clang and the sanitizers
# (the fuzz build) and runs it on TOKENS random tokens in all, split over
# PROCESSES runs of their own seeds side by side.
# Usage: fuzz/differential.sh [TOKENS] [PROCESSES]   (default 1e8 and 4)
set -eu
cd "$(dirname "$0")/.."
tokens=${1:-100000000}
processes=${2:-4}
scripts/install-deps

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRAL_FUZZ=ON \
  -DVELTRAL_BUILD_GUI=OFF -DVELTRAL_BUILD_TESTS=OFF -DVELTRAL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$processes" --target number_differential

each=$((tokens / processes))
pids=
for seed in $(seq 1 "$processes"); do
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-fuzz/fuzz/number_differential "$each" "$seed" &
  pids="$pids $!"
done
status=0
for pid in $pids; do
  wait "$pid" || status=1
done
exit $status
