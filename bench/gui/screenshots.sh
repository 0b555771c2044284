#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the windows on the offscreen platform and saves PNG pictures: the
# main window at start, with examples/sine.dat loaded, scrolled to the bottom
# in truncation mode with a range selected, and with the grid's context menu
# open; the plot window, whole and zoomed; both tabs of the plot window
# ("Отсчёты" and "АЧХ") on a million samples of a decaying sine
# (plot-sine-samples.png, plot-sine-response.png) and on
# examples/lowpass-fir.dat (plot-fir-samples.png, plot-fir-response.png).
# Usage: bench/gui/screenshots.sh [OUTDIR]
# (default build-screenshots/pictures). docs/pictures holds those of
# bench/gui/screenshots.sh docs/pictures, which the documentation shows.
set -eu
cd "$(dirname "$0")/../.."
out="${1:-build-screenshots/pictures}"
scripts/install-deps
cmake -S . -B build-screenshots -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-screenshots -j "$(nproc 2>/dev/null || echo 2)" --target veltral-screenshots >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen build-screenshots/bench/gui/veltral-screenshots "$out" examples/sine.dat \
  examples/lowpass-fir.dat
