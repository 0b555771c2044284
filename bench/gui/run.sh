#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on 1e7 samples, beside veltral-convert -f hex on the same file,
# each run several times (the machine is shared: medians and minimums):
# the load, the mode switch, scrolling, and peak memory against the empty
# window; then the plot window on the same samples: opening it, zooming in
# and the reset to the whole table (goal: each under 100 ms), and its tab
# "АЧХ".
# Usage: bench/gui/run.sh [WORK_FOLDER] [RUNS]   (default: a new folder in /tmp, 5)
set -eu
cd "$(dirname "$0")/../.."
scripts/install-deps
build="$(pwd)/build-bench-gui"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target veltral-convert veltral-bench-generate veltral-bench-window >/dev/null
# A folder given is kept, with its samples for the next run; a temporary
# one is removed at the end.
if [ $# -ge 1 ]; then
  work=$1
else
  work=$(mktemp -d /tmp/veltral-bench-gui.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
runs=${2:-5}
mkdir -p "$work"
n=10000000
samples="$work/samples-$n.txt"
[ -s "$samples" ] || "$build/bench/engine/veltral-bench-generate" "$n" >"$samples"
echo "$n samples, $(wc -c <"$samples") bytes, in $work; $runs runs each"

export QT_QPA_PLATFORM=offscreen
python3 - "$build" "$samples" "$work" "$n" "$runs" <<'PY'
import re, resource, statistics, subprocess, sys, time
build, samples, work, n, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])

def run(command):
    """Wall time, peak resident KiB (of the one child) and output."""
    start = time.monotonic()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                            check=True)
    elapsed = time.monotonic() - start
    return elapsed, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, result.stdout

def figure(text, pattern):
    return float(re.search(pattern, text, re.M).group(1))

def line(label, values, unit, scale=1.0):
    print(f"{label}: median {statistics.median(values) * scale:.3f} {unit}, "
          f"min {min(values) * scale:.3f} {unit} ({len(values)} runs)")

convert = [f"{build}/cli/veltral-convert", "-f", "hex", "-o", f"{work}/out-hex.dat", samples]
window = [f"{build}/bench/gui/veltral-bench-window", samples]
_, _, empty = run([f"{build}/bench/gui/veltral-bench-window", "empty"])
empty_peak = figure(empty, r"peak (\d+) KiB")
converts, loads, switches, scrolls, peaks, plots, zooms, resets, responses = (
    [], [], [], [], [], [], [], [], [])
for _ in range(runs):  # side by side, in turn
    converts.append(run(convert)[0])
    _, _, out = run(window)
    loads.append(figure(out, r"^load ([0-9.]+) s"))
    switches.append(figure(out, r"^mode switch ([0-9.]+) s"))
    scrolls.append(figure(out, r"^scroll to last row \+ repaint ([0-9.]+) s"))
    peaks.append(figure(out, r"^peak before the plot (\d+) KiB"))
    plots.append(figure(out, r"^plot open .* ([0-9.]+) s"))
    zooms.append(figure(out, r"^plot zoom into the middle half ([0-9.]+) s"))
    resets.append(figure(out, r"^plot reset \(Esc\) ([0-9.]+) s"))
    responses.append(figure(out, r"^plot tab АЧХ shown until drawn ([0-9.]+) s"))
line("veltral-convert -f hex", converts, "s")
line("load through SpeedButton1Click", loads, "s")
ratios = [l / c for l, c in zip(loads, converts)]
line("  load / veltral-convert, run by run (goal: at most 1.2)", ratios, "")
line("mode switch (goal: under 30 ms)", switches, "ms", 1000)
line("scroll to the last row and repaint", scrolls, "ms", 1000)
per_sample = [(p - empty_peak) * 1024 / n for p in peaks]
print(f"empty window: peak {empty_peak:.0f} KiB")
line("memory above the empty window (goal: at most 12)", per_sample, "bytes per sample")
line("plot open (goal: under 100 ms)", plots, "ms", 1000)
line("plot zoom into the middle half (goal: under 100 ms)", zooms, "ms", 1000)
line("plot reset to the whole table (goal: under 100 ms)", resets, "ms", 1000)
line("plot tab АЧХ, the response of every sample", responses, "ms", 1000)
PY
