#!/bin/sh
# Times veltral-convert -m trunc -f hex against the baseline program on
# generated files of 1e6 and 1e7 samples, checks that both give the same
# bytes, and measures the peak memory of each.
# Usage: bench/engine/run.sh [WORK_FOLDER]   (default: a temporary folder in /tmp)
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
scripts/install-deps
bench/install-tools hyperfine time python3

build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_GUI=OFF \
  -DVELTRAL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target veltral-convert veltral-bench-generate veltral-bench-baseline
convert="$build/cli/veltral-convert"
generate="$build/bench/engine/veltral-bench-generate"
baseline="$build/bench/engine/veltral-bench-baseline"

# Generated files (about 230 MB) stay in a folder given as argument, so
# that later runs reuse them; a folder of our own is removed at the end.
if [ $# -ge 1 ]; then
  work=$1
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/veltral-bench.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
echo "Work folder: $work"

for n in 1000000 10000000; do
  samples="$work/samples-$n.txt"
  [ -s "$samples" ] || "$generate" "$n" >"$samples"
  echo
  echo "== $n samples ($(wc -c <"$samples") bytes)"

  "$convert" -m trunc -f hex "$samples" >"$work/convert-$n.hex"
  "$baseline" "$samples" >"$work/baseline-$n.hex"
  if cmp -s "$work/convert-$n.hex" "$work/baseline-$n.hex"; then
    echo "Outputs are byte-identical."
  else
    echo "Outputs differ:" >&2
    cmp "$work/convert-$n.hex" "$work/baseline-$n.hex" >&2 || true
    exit 1
  fi

  hyperfine -N --warmup 2 --runs 10 --export-json "$work/times-$n.json" \
    -n veltral-convert "$convert -m trunc -f hex $samples" \
    -n baseline "$baseline $samples"
  python3 - "$work/times-$n.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
c, b = r["veltral-convert"]["mean"], r["baseline"]["mean"]
print(f"Ratio veltral-convert / baseline: {c / b:.3f} (goal: at most 1.3)")
PY

  for program in convert baseline; do
    if [ "$program" = convert ]; then set -- "$convert" -m trunc -f hex "$samples"
    else set -- "$baseline" "$samples"; fi
    /usr/bin/time -v "$@" 2>"$work/time-$program-$n.txt" >/dev/null
    rss=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' \
      "$work/time-$program-$n.txt")
    echo "Peak RSS $program: $rss kB (goal for veltral-convert: under 16384 kB)"
  done
done
