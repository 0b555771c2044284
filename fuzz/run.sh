#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Builds the libFuzzer target with clang and runs it for a bounded time.
# Usage: fuzz/run.sh [SECONDS]   (default 60)
# The committed seeds in fuzz/corpus stay as they are; the inputs the fuzzer
# finds go to build-fuzz/corpus, a failing input to build-fuzz/artifacts.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps
jobs=$(nproc 2>/dev/null || echo 2)

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRAL_FUZZ=ON \
  -DVELTRAL_BUILD_GUI=OFF -DVELTRAL_BUILD_TESTS=OFF -DVELTRAL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target token_reader_fuzzer

mkdir -p build-fuzz/corpus build-fuzz/artifacts
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/fuzz/token_reader_fuzzer build-fuzz/corpus fuzz/corpus \
  -dict=fuzz/number.dict -max_total_time="$seconds" -timeout=10 -max_len=16384 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1
