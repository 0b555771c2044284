#!/bin/sh
# Times veltral-convert writing every output format from one file of 1e7
# samples (bench/engine's generator), each against the hex format, and
# measures the peak memory of each run. Goal: every format within 1.3 times
# the hex format's time, and under 16 MiB of peak RSS.
# Usage: bench/formats/run.sh [WORK_FOLDER] [SAMPLES]   (defaults: a new
# folder in /tmp, 10000000)
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
scripts/install-deps
bench/install-tools hyperfine time python3

build="$root/build-bench-formats"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_GUI=OFF \
  -DVELTRAL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target veltral-convert veltral-bench-generate
convert="$build/cli/veltral-convert"
generate="$build/bench/engine/veltral-bench-generate"

work=${1:-$(mktemp -d /tmp/veltral-bench-formats.XXXXXX)}
n=${2:-10000000}
mkdir -p "$work"
samples="$work/samples-$n.txt"
[ -s "$samples" ] || "$generate" "$n" >"$samples"
echo "Work folder: $work"
echo "== $n samples ($(wc -c <"$samples") bytes)"

# name|arguments: every format with the window's word, then the general
# quantizer on the hex format (another mode, another word, the report).
runs="hex|-f hex
grid|-f grid
bin|-f bin
table|-f table
memh|-f memh
memb|-f memb
c|-f c
coe|-f coe
mif|-f mif
ihex|-f ihex
hex convergent|-m convergent -f hex
hex 24-bit tc|--bits 24 --code tc -f hex
hex --stats|--stats -f hex
mif 24-bit tc|--bits 24 --code tc -f mif"

set --
while IFS='|' read -r name arguments; do
  set -- "$@" -n "$name" "$convert $arguments $samples"
done <<RUNS
$runs
RUNS
# Output goes to /dev/null (hyperfine's default); TMPDIR holds the spool
# of the formats that need the count first.
TMPDIR="$work" hyperfine -N --warmup 1 --runs 5 --export-json "$work/times.json" "$@" \
  >"$work/hyperfine.txt"

: >"$work/rss.txt"
while IFS='|' read -r name arguments; do
  # shellcheck disable=SC2086
  TMPDIR="$work" /usr/bin/time -v "$convert" $arguments "$samples" 2>"$work/time.txt" >/dev/null
  rss=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
  printf '%s|%s\n' "$name" "$rss" >>"$work/rss.txt"
done <<RUNS
$runs
RUNS

python3 - "$work/times.json" "$work/rss.txt" <<'PY'
import json, sys
times = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
rss = dict(line.rstrip("\n").split("|") for line in open(sys.argv[2]))
hex_mean = times["hex"]["mean"]
print(f"{'output':<18} {'mean s':>8} {'± s':>7} {'/ hex':>7} {'peak RSS kB':>12}")
worst_ratio, worst_rss = 0.0, 0
for name, r in times.items():
    ratio = r["mean"] / hex_mean
    worst_ratio = max(worst_ratio, ratio)
    worst_rss = max(worst_rss, int(rss[name]))
    print(f"{name:<18} {r['mean']:8.3f} {r['stddev']:7.3f} {ratio:7.2f} {rss[name]:>12}")
print(f"Largest ratio to hex: {worst_ratio:.2f} (goal: at most 1.3); "
      f"largest peak RSS: {worst_rss} kB (goal: under 16384 kB)")
PY
