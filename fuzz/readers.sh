#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# The readers of word files under fuzzing: first the libFuzzer target of the
# twelve readers (clang and the sanitizers, word_reader_fuzzer.cpp) for
# SECONDS, then the c, sv, vhdl and ihex readers against the tools that read
# such files for real (reader_oracles.py: the C compiler, Verilator, GHDL,
# srec_cat) for SECONDS more.
# Usage: fuzz/readers.sh [SECONDS] [SEED]   (default 600, the time)
# The committed seeds in fuzz/word-corpus stay as they are; the inputs the
# fuzzer finds go to build-fuzz/word-corpus, a failing input to
# build-fuzz/artifacts, a file the tools and veltral read otherwise to
# build-oracles/work/mismatch-N.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
seed=${2:-$(date +%s)}
scripts/install-deps

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRAL_FUZZ=ON \
  -DVELTRAL_BUILD_GUI=OFF -DVELTRAL_BUILD_TESTS=OFF -DVELTRAL_BUILD_BENCH=OFF \
  -DVELTRAL_BUILD_PYTHON=OFF >/dev/null
cmake --build build-fuzz -j 4 --target word_reader_fuzzer
mkdir -p build-fuzz/word-corpus build-fuzz/artifacts
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/fuzz/word_reader_fuzzer build-fuzz/word-corpus fuzz/word-corpus \
  -max_total_time="$seconds" -timeout=20 -max_len=16384 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1

# The module of a release build reads for veltral; the tools run as they
# are installed.
cmake -S . -B build-oracles -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_GUI=OFF \
  -DVELTRAL_BUILD_TESTS=OFF -DVELTRAL_BUILD_BENCH=OFF >/dev/null
cmake --build build-oracles -j 4 --target veltral_python
rm -rf build-oracles/work
PYTHONPATH=build-oracles/python /usr/bin/python3 fuzz/reader_oracles.py "$seconds" \
  build-oracles/work "$seed"
