#!/bin/sh
# Renders the main window on the offscreen platform and saves PNG pictures of
# it at start, with examples/sine.dat loaded, and scrolled to the bottom in
# truncation mode with a range selected. Usage: bench/gui/screenshots.sh [OUTDIR]
# (default build-screenshots/pictures). The pictures are not committed.
set -eu
cd "$(dirname "$0")/../.."
out="${1:-build-screenshots/pictures}"
scripts/install-deps
cmake -S . -B build-screenshots -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-screenshots -j "$(nproc 2>/dev/null || echo 2)" --target veltral-screenshots >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen build-screenshots/bench/gui/veltral-screenshots "$out" examples/sine.dat
