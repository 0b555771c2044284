#!/bin/sh
# The window on 1e7 samples, beside veltral-convert -f hex on the same file:
# time and peak memory of each, and of the empty window; then the plot
# window on the same samples: opening it and zooming.
# Usage: bench/gui/run.sh [WORK_FOLDER]   (default: a new folder in /tmp)
set -eu
cd "$(dirname "$0")/../.."
scripts/install-deps
build="$(pwd)/build-bench-gui"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target veltral-convert veltral-bench-generate veltral-bench-window >/dev/null
work=${1:-$(mktemp -d /tmp/veltral-bench-gui.XXXXXX)}
mkdir -p "$work"
n=10000000
samples="$work/samples-$n.txt"
[ -s "$samples" ] || "$build/bench/engine/veltral-bench-generate" "$n" >"$samples"
echo "$n samples, $(wc -c <"$samples") bytes, in $work"

export QT_QPA_PLATFORM=offscreen
python3 - "$build" "$samples" "$work" "$n" <<'PY'
import re, resource, subprocess, sys, time
build, samples, work, n = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def run(label, command):
    """Wall time, peak resident KiB (getrusage of the one child) and output."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.monotonic()
    result = subprocess.run(command, stdout=subprocess.PIPE, text=True, check=True)
    elapsed = time.monotonic() - start
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if peak < before:
        peak = before
    print(f"{label}: {elapsed:.3f} s wall, peak {peak} KiB")
    for line in result.stdout.splitlines():
        print("    " + line)
    return elapsed, result.stdout

convert_time, _ = run("veltral-convert -f hex",
                      [f"{build}/cli/veltral-convert", "-f", "hex", "-o", f"{work}/out-hex.dat", samples])
_, empty = run("empty window", [f"{build}/bench/gui/veltral-bench-window", "empty"])
_, window = run("window", [f"{build}/bench/gui/veltral-bench-window", samples])
load = float(re.search(r"^load ([0-9.]+) s", window, re.M).group(1))
empty_peak = int(re.search(r"peak (\d+) KiB", empty).group(1))
window_peak = int(re.search(r"^peak (\d+) KiB", window, re.M).group(1))
print(f"load / veltral-convert: {load / convert_time:.2f} (goal: at most 1.5)")
print(f"memory above the empty window: {(window_peak - empty_peak) * 1024 / n:.1f} bytes per sample "
      "(goal: at most 40)")
before_plot = int(re.search(r"^peak before the plot (\d+) KiB", window, re.M).group(1))
print(f"  of which before the plot window opened: {(before_plot - empty_peak) * 1024 / n:.1f} bytes per sample")
plot_open = float(re.search(r"^plot open .* ([0-9.]+) s", window, re.M).group(1))
plot_zoom = float(re.search(r"^plot zoom into the middle half ([0-9.]+) s", window, re.M).group(1))
print(f"plot open: {plot_open * 1000:.0f} ms, zoom: {plot_zoom * 1000:.0f} ms (goal: under 100 ms each)")
PY
