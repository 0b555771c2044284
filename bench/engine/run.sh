#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# The engine benchmark, every command side by side in one hyperfine run per
# question (the machine is shared: each row gives the median and the
# minimum of its runs), on a generated file of 1e7 samples:
#   - veltral-convert -m trunc -f hex on 1, 2, 4 and 8 threads against the
#     parallel reference of the same design (veltral-bench-reference, which
#     parses with std::from_chars) and against the same reference parsing as
#     veltral-convert does (veltral-bench-reference-integer: the digits as a
#     64-bit integer, Clinger's fast path or the Eisel-Lemire step), all
#     writing OUT atomically (temporary file, fsync, rename); on one thread
#     against the integer reference also in alternation;
#   - -j 1 against the one-thread baseline program (veltral-bench-baseline,
#     which writes to standard output, here redirected to a file), also in
#     alternation;
#   - the same on 8 threads against an older veltral-convert, when BASELINE
#     names one (for instance one built from an earlier commit);
#   - grid and table against hex on 8 threads and on 1, written to OUT, and
#     on 8 threads written to /dev/null (the formatting alone: a file of
#     their size is bound by one writer's write bandwidth), that also in
#     alternation (bench/engine/alternate.py, a run of each in turn); on 8
#     threads to OUT also against the write floor
#     (veltral-bench-write-floor): as many bytes as grid's and as table's
#     output written by the same atomic path (temporary file, fsync, rename
#     over the previous file), unconverted;
#   - start-up: a 64-line file converted against cat of it;
#   - the words read back: --decode -i hex and -i memh (to the values, the
#     default) of the words of those samples on 1, 2, 4 and 8 threads, to
#     OUT and to /dev/null, each beside BASELINE on as many threads when
#     given;
#   - every format written, and every readable one decoded (and the other
#     layouts the writers write: signed C arrays, mif in DEC and BIN, vhdl
#     of 14 bits), on 1, 2, 4 and 8 threads, and on 8 in alternation
#     against hex (and each format against its write floor); ONLY=formats
#     runs that alone, ONLY=decoding its decoding alone;
# then the peak memory of 8 threads on that file, on a file of huge values
# in the table format (over 300 bytes of output for 6 of input), on one
# token of 10^8 digits, and of decoding the hex words.
# Usage: [BASELINE=/path/to/veltral-convert] [ONLY=formats|decoding] bench/engine/run.sh
#          [WORK_FOLDER] [OUT_FOLDER]
#   WORK_FOLDER holds the generated files (default: a temporary folder);
#   OUT_FOLDER the outputs (default WORK_FOLDER; /dev/shm leaves the disk out).
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
scripts/install-deps
bench/install-tools hyperfine time python3

build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_GUI=OFF \
  -DVELTRAL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target veltral-convert veltral-bench-generate veltral-bench-reference \
  veltral-bench-reference-integer veltral-bench-baseline veltral-bench-write-floor >/dev/null
convert="$build/cli/veltral-convert"
reference="$build/bench/engine/veltral-bench-reference"
integer="$build/bench/engine/veltral-bench-reference-integer"
baseline="$build/bench/engine/veltral-bench-baseline"
floor="$build/bench/engine/veltral-bench-write-floor"

if [ $# -ge 1 ]; then
  work=$1
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/veltral-bench.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
out=${2:-$work}
mkdir -p "$out"
n=10000000
samples="$work/samples-$n.txt"
[ -s "$samples" ] || "$build/bench/engine/veltral-bench-generate" "$n" >"$samples"
echo "Work folder $work, outputs in $out; $n samples, $(wc -c <"$samples") bytes"

# The reference and veltral-convert give the same bytes.
"$convert" -j 8 -m trunc -f hex -o "$out/check-convert.hex" "$samples"
"$reference" -j 8 -o "$out/check-reference.hex" "$samples"
cmp "$out/check-convert.hex" "$out/check-reference.hex"
"$integer" -j 8 -o "$out/check-reference.hex" "$samples"
cmp "$out/check-convert.hex" "$out/check-reference.hex"
rm -f "$out/check-convert.hex" "$out/check-reference.hex"

report() {  # the medians and minimums of a hyperfine export, and the ratios asked for
  python3 - "$@" <<'PY'
import json, statistics, sys
results = {r["command"]: r["times"] for r in json.load(open(sys.argv[1]))["results"]}
for name, times in results.items():
    print(f"  {name:34} median {statistics.median(times) * 1000:8.1f} ms   "
          f"min {min(times) * 1000:8.1f} ms")
for pair in sys.argv[2:]:
    a, b = pair.split("/")
    ratios = [x / y for x, y in zip(results[a], results[b])]
    print(f"  {a} / {b}: median {statistics.median(ratios):.2f}, "
          f"min {min(ratios):.2f} (run by run)")
PY
}

# Every format written, and every readable one read back (--decode -i, to
# the values), on 1, 2, 4 and 8 threads in one hyperfine run each; then on 8
# threads in alternation each format against hex and against its own write
# floor, and each decoding against that of hex.
# (Not quartus-hex, which holds at most 2^20 words, nor lattice-mem, 2^16.)
every_format() {
  formats="grid hex bin table values levels csv memh memb xilinx-mem c npy coe coe-fir mif ihex
    vhdl sv"
  echo
  echo "== every format on 1, 2, 4 and 8 threads, written to OUT"
  set --
  for f in $formats; do
    for j in 1 2 4 8; do
      set -- "$@" -n "$f -j $j" "$convert -j $j -m trunc -f $f -o $out/e.$f $samples"
    done
  done
  hyperfine -N --warmup 1 --runs 5 --export-json "$work/every.json" "$@" >/dev/null
  report "$work/every.json"
  echo "  on 8 threads in alternation:"
  set --
  for f in $formats; do
    set -- "$@" "$f=$convert -j 8 -m trunc -f $f -o $out/e.$f $samples 2>/dev/null" \
      "floor of $f=$floor $(wc -c <"$out/e.$f") -o $out/e.floor" --ratio "$f/hex" \
      --ratio "$f/floor of $f"
  done
  bench/engine/alternate.py 10 "$@"
  rm -f "$out"/e.*
  every_decoding
}

# The other layouts that the writers write and their readers read back:
# signed C arrays (decimal levels), mif in DEC and BIN, vhdl of a width
# that is no multiple of 4 (binary strings). Each a name, its format, its
# word's options (for writing and reading) and its writer's.
layouts="c-signed mif-dec mif-bin vhdl-14"
layout_format() { case $1 in c-*) echo c ;; mif-*) echo mif ;; vhdl-*) echo vhdl ;; esac; }
layout_word() { case $1 in c-signed | mif-dec) echo "--code tc" ;; vhdl-14) echo "--bits 14" ;; esac; }
layout_writer() {
  case $1 in c-signed) echo "--c-type signed" ;; mif-dec) echo "--radix dec" ;;
    mif-bin) echo "--radix bin" ;; esac
}

# Every readable format and layout read back (--decode -i, to the values) on
# 1, 2, 4 and 8 threads in one hyperfine run, then on 8 threads in
# alternation each against hex; ONLY=decoding runs this alone.
every_decoding() {
  readable="hex bin table levels csv memh memb xilinx-mem c npy coe coe-fir mif ihex vhdl sv"
  for f in $readable; do
    [ -s "$work/words-$n.$f" ] ||
      "$convert" -m trunc -f "$f" -o "$work/words-$n.$f" "$samples" 2>/dev/null
  done
  for l in $layouts; do
    # shellcheck disable=SC2046 # the options are words
    [ -s "$work/words-$n.$l" ] ||
      "$convert" -m trunc $(layout_word "$l") -f "$(layout_format "$l")" $(layout_writer "$l") \
        -o "$work/words-$n.$l" "$samples" 2>/dev/null
  done
  echo
  echo "== every reader, --decode -i on 1, 2, 4 and 8 threads, written to OUT"
  set --
  for f in $readable; do
    for j in 1 2 4 8; do
      set -- "$@" -n "$f -j $j" "$convert -j $j --decode -i $f -o $out/d.out $work/words-$n.$f"
    done
  done
  for l in $layouts; do
    for j in 1 2 4 8; do
      set -- "$@" -n "$l -j $j" "$convert -j $j --decode -i $(layout_format "$l") \
$(layout_word "$l") -o $out/d.out $work/words-$n.$l"
    done
  done
  hyperfine -N --warmup 1 --runs 5 --export-json "$work/every-decode.json" "$@" >/dev/null
  report "$work/every-decode.json"
  echo "  on 8 threads in alternation:"
  set --
  for f in $readable; do
    set -- "$@" "$f=$convert -j 8 --decode -i $f -o $out/d.out $work/words-$n.$f 2>/dev/null" \
      --ratio "$f/hex"
  done
  for l in $layouts; do
    set -- "$@" "$l=$convert -j 8 --decode -i $(layout_format "$l") $(layout_word "$l") \
-o $out/d.out $work/words-$n.$l 2>/dev/null" --ratio "$l/hex"
  done
  bench/engine/alternate.py 10 "$@"
  rm -f "$out/d.out"
}
if [ "${ONLY:-}" = formats ]; then
  every_format
  exit 0
fi
if [ "${ONLY:-}" = decoding ]; then
  every_decoding
  exit 0
fi

hex="-m trunc -f hex"
echo
echo "== -m trunc -f hex on 1, 2, 4 and 8 threads, against the references"
set --
for j in 1 2 4 8; do
  set -- "$@" -n "convert -j $j" "$convert -j $j $hex -o $out/c$j.hex $samples" \
    -n "reference -j $j" "$reference -j $j -o $out/r$j.hex $samples" \
    -n "integer reference -j $j" "$integer -j $j -o $out/i$j.hex $samples"
done
hyperfine -N --warmup 2 --runs 10 --export-json "$work/threads.json" "$@" >/dev/null
report "$work/threads.json" "convert -j 1/reference -j 1" "convert -j 2/reference -j 2" \
  "convert -j 4/reference -j 4" "convert -j 8/reference -j 8" \
  "convert -j 1/integer reference -j 1" "convert -j 2/integer reference -j 2" \
  "convert -j 4/integer reference -j 4" "convert -j 8/integer reference -j 8" \
  "convert -j 8/convert -j 1"
echo "  -j 1 against the integer reference in alternation:"
bench/engine/alternate.py 20 "convert -j 1=$convert -j 1 $hex -o $out/c1.hex $samples" \
  "integer reference -j 1=$integer -j 1 -o $out/i1.hex $samples" \
  --ratio "convert -j 1/integer reference -j 1"

echo
echo "== -j 1 against the one-thread baseline program (both through the shell)"
hyperfine --warmup 2 --runs 10 --export-json "$work/single.json" \
  -n "convert -j 1" "$convert -j 1 $hex -o $out/s1.hex $samples" \
  -n "baseline program" "$baseline $samples >$out/s2.hex" >/dev/null
report "$work/single.json" "convert -j 1/baseline program"
# One thread's runs spread widely on a shared host, and hyperfine runs each
# command's runs in a row: the same in alternation.
echo "  the same in alternation:"
bench/engine/alternate.py 20 "convert -j 1=$convert -j 1 $hex -o $out/s1.hex $samples" \
  "baseline program=$baseline $samples >$out/s2.hex" --ratio "convert -j 1/baseline program"
rm -f "$out/s1.hex" "$out/s2.hex"

if [ -n "${BASELINE:-}" ]; then
  echo
  echo "== on 8 threads against $BASELINE"
  hyperfine -N --warmup 2 --runs 10 --export-json "$work/baseline.json" \
    -n "baseline" "$BASELINE $hex -o $out/b.hex $samples" \
    -n "convert -j 8" "$convert -j 8 $hex -o $out/c8.hex $samples" >/dev/null
  report "$work/baseline.json" "baseline/convert -j 8"
fi

formats() {  # LABEL THREADS HEX_OUT GRID_OUT TABLE_OUT [FLOOR_OUT]: the three side by
  # side; with FLOOR_OUT also the write floor of grid's and of table's size
  label=$1 threads=$2 hex_out=$3 grid_out=$4 table_out=$5 floor_out=${6:-}
  echo
  echo "== grid and table against hex on $threads threads, $label"
  set -- -n "hex" "$convert -j $threads $hex -o $hex_out $samples" \
    -n "grid" "$convert -j $threads -m trunc -f grid -o $grid_out $samples" \
    -n "table" "$convert -j $threads -m trunc -f table -o $table_out $samples"
  if [ -n "$floor_out" ]; then
    "$convert" -j "$threads" -m trunc -f grid -o "$floor_out" "$samples"
    grid_bytes=$(wc -c <"$floor_out")
    "$convert" -j "$threads" -m trunc -f table -o "$floor_out" "$samples"
    table_bytes=$(wc -c <"$floor_out")
    echo "  (grid $grid_bytes bytes, table $table_bytes bytes)"
    set -- "$@" -n "floor of grid" "$floor $grid_bytes -o $floor_out" \
      -n "floor of table" "$floor $table_bytes -o $floor_out"
  fi
  hyperfine -N --warmup 2 --runs 10 --export-json "$work/formats.json" "$@" >/dev/null
  if [ -n "$floor_out" ]; then
    report "$work/formats.json" "grid/hex" "table/hex" "grid/floor of grid" \
      "table/floor of table"
  else
    report "$work/formats.json" "grid/hex" "table/hex"
  fi
}
formats "written to OUT" 8 "$out/f.hex" "$out/f.grid" "$out/f.table" "$out/f.floor"
formats "written to OUT" 1 "$out/f.hex" "$out/f.grid" "$out/f.table"
# A device is written in place: the formatting alone.
formats "to /dev/null" 8 /dev/null /dev/null /dev/null
echo "  the same in alternation:"
bench/engine/alternate.py 20 "hex=$convert -j 8 $hex -o /dev/null $samples" \
  "grid=$convert -j 8 -m trunc -f grid -o /dev/null $samples" \
  "table=$convert -j 8 -m trunc -f table -o /dev/null $samples" \
  --ratio grid/hex --ratio table/hex
rm -f "$out"/c?.hex "$out"/r?.hex "$out"/i?.hex "$out"/b.hex "$out"/f.hex "$out"/f.grid "$out"/f.table \
  "$out"/f.floor

echo
echo "== start-up: 64 lines, to standard output"
head -n 64 "$samples" >"$work/samples-64.txt"
hyperfine -N --warmup 50 --runs 1000 --export-json "$work/startup.json" \
  -n "cat" "cat $work/samples-64.txt" \
  -n "convert" "$convert $work/samples-64.txt" >/dev/null
report "$work/startup.json" "convert/cat"

# The words read back: a run of each thread count, and BASELINE's beside it
# when it takes -j (one from before the threads is left out here).
decoding_baseline=
if [ -n "${BASELINE:-}" ] && "$BASELINE" -j 1 --version >/dev/null 2>&1; then
  decoding_baseline=$BASELINE
fi
for f in hex memh; do
  words="$work/words-$n.$f"
  [ -s "$words" ] || "$convert" -m trunc -f "$f" -o "$words" "$samples"
  for to in OUT /dev/null; do
    set --
    for j in 1 2 4 8; do
      target=$to
      [ "$to" = OUT ] && target="$out/d$j.out"
      set -- "$@" -n "decode -j $j" "$convert -j $j --decode -i $f -o $target $words"
      if [ -n "$decoding_baseline" ]; then
        set -- "$@" -n "baseline -j $j" "$decoding_baseline -j $j --decode -i $f -o $target $words"
      fi
    done
    echo
    echo "== --decode -i $f on 1, 2, 4 and 8 threads, written to $to"
    hyperfine -N --warmup 2 --runs 10 --export-json "$work/decode.json" "$@" >/dev/null
    if [ -n "$decoding_baseline" ]; then
      report "$work/decode.json" "decode -j 8/decode -j 1" "decode -j 1/baseline -j 1" \
        "decode -j 2/baseline -j 2" "decode -j 4/baseline -j 4" "decode -j 8/baseline -j 8"
    else
      report "$work/decode.json" "decode -j 8/decode -j 1"
    fi
    rm -f "$out"/d?.out
  done
done

every_format

echo
echo "== peak memory on 8 threads (goal: under 32 MiB)"
awk 'BEGIN { for (i = 0; i < 1000000; i++) print (i % 2 ? "1e300" : "-3e299") }' \
  >"$work/huge-values.txt"
{ printf '0.'; head -c 100000000 /dev/zero | tr '\0' '7'; printf '\n0.5\n'; } \
  >"$work/long-token.txt"
peak() {  # label, then the command
  label=$1
  shift
  /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null
  echo "  $label: $(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' \
    "$work/time.txt") kB"
}
for f in hex grid table; do
  peak "-f $f, 1e7 samples" "$convert" -j 8 -m trunc -f "$f" -o "$out/p.out" "$samples"
done
peak "-f table --stats, huge values" "$convert" -j 8 --stats -f table -o "$out/p.out" \
  "$work/huge-values.txt"
peak "-f c, huge values (spooled)" "$convert" -j 8 -f c -o "$out/p.out" "$work/huge-values.txt"
peak "--all, huge values (three outputs)" "$convert" -j 8 --all "$work/huge-values.txt"
rm -f "$work"/huge-values-*.dat
peak "one token of 10^8 digits" "$convert" -j 8 -f hex -o "$out/p.out" "$work/long-token.txt"
peak "reference -j 8" "$reference" -j 8 -o "$out/p.out" "$samples"
peak "--decode -i hex, 1e7 words" "$convert" -j 8 --decode -i hex -o "$out/p.out" \
  "$work/words-$n.hex"
peak "--decode -i hex -f grid, 1e7 words" "$convert" -j 8 --decode -i hex -f grid \
  -o "$out/p.out" "$work/words-$n.hex"
rm -f "$out/p.out"
