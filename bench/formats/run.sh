#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Times veltral-convert writing every output format from one file of 1e7
# samples (bench/engine's generator), each against the hex format, and
# reading the words back, and measures the peak memory of each run. Goals:
# every format within 1.3 times the hex format's time, decoding the memh
# words within 1.5 times encoding them, and under 16 MiB of peak RSS.
# With BASELINE=PROGRAM (an earlier veltral-convert) the default invocations
# are timed against it too.
# Usage: [BASELINE=PROGRAM] bench/formats/run.sh [WORK_FOLDER] [SAMPLES]
# (defaults: a new folder in /tmp, 10000000)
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

# A folder given is kept, with its samples for the next run; a temporary
# one is removed at the end.
if [ $# -ge 1 ]; then
  work=$1
else
  work=$(mktemp -d /tmp/veltral-bench-formats.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
n=${2:-10000000}
mkdir -p "$work"
samples="$work/samples-$n.txt"
[ -s "$samples" ] || "$generate" "$n" >"$samples"
words="$work/words-$n.memh"
[ -s "$words" ] || "$convert" -f memh -o "$words" "$samples"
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
mif 24-bit tc|--bits 24 --code tc -f mif
hex 64-bit tc|--bits 64 --frac 62 --code tc -f hex
memh 12-bit us|--bits 12 --code us -f memh
hex half-odd|-m half-odd -f hex
coe-fir 18-bit tc|--bits 18 --code tc -f coe-fir
mif dec|--code tc -f mif --radix dec
vhdl 18-bit tc|--bits 18 --code tc -f vhdl
sv|--code tc -f sv
c signed|--code tc -f c --c-type signed
values|-f values
hex --frac auto|--frac auto -f hex
encode memh|-f memh"

# name|arguments|input: reading the words back (input "words").
decodes="decode memh|--decode -i memh|words
decode memh to grid|--decode -i memh -f grid|words"

set --
while IFS='|' read -r name arguments; do
  set -- "$@" -n "$name" "$convert $arguments $samples"
done <<RUNS
$runs
RUNS
while IFS='|' read -r name arguments input; do
  set -- "$@" -n "$name" "$convert $arguments $words"
done <<RUNS
$decodes
RUNS
if [ -n "${BASELINE:-}" ]; then
  for f in grid hex bin table; do
    set -- "$@" -n "baseline $f" "$BASELINE -f $f $samples"
  done
fi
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

while IFS='|' read -r name arguments input; do
  # shellcheck disable=SC2086
  /usr/bin/time -v "$convert" $arguments "$words" 2>"$work/time.txt" >/dev/null
  rss=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
  printf '%s|%s\n' "$name" "$rss" >>"$work/rss.txt"
done <<RUNS
$decodes
RUNS

python3 - "$work/times.json" "$work/rss.txt" <<'PY'
import json, sys
times = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
rss = dict(line.rstrip("\n").split("|") for line in open(sys.argv[2]))
hex_mean = times["hex"]["mean"]
print(f"{'output':<22} {'mean s':>8} {'± s':>7} {'/ hex':>7} {'peak RSS kB':>12}")
worst_ratio, worst_rss = 0.0, 0
for name, r in times.items():
    ratio = r["mean"] / hex_mean
    if not name.startswith(("decode", "baseline")):
        worst_ratio = max(worst_ratio, ratio)
    worst_rss = max(worst_rss, int(rss.get(name, 0)))
    print(f"{name:<22} {r['mean']:8.3f} {r['stddev']:7.3f} {ratio:7.2f} {rss.get(name, '-'):>12}")
print(f"Largest ratio to hex: {worst_ratio:.2f} (goal: at most 1.3); "
      f"largest peak RSS: {worst_rss} kB (goal: under 16384 kB)")
decode = times["decode memh"]["mean"] / times["encode memh"]["mean"]
print(f"Decoding the memh words / encoding them: {decode:.2f} (goal: at most 1.5)")
for f in ("grid", "hex", "bin", "table"):
    if "baseline " + f in times:
        ratio = times[f]["mean"] / times["baseline " + f]["mean"]
        print(f"{f} against the baseline: {ratio:.2f}")
PY
