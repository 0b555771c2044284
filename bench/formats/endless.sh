#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Time and peak memory of each word reader of veltral-convert --decode on
# input no word file holds: /dev/zero, a 1 GiB file of NUL bytes and an
# endless pipe of letters, on 1 and 8 threads, each run cut at 20 s. Each
# reader should stop at the first bytes, in milliseconds and a few MiB.
# Usage: [PROGRAM=veltral-convert] bench/formats/endless.sh [WORK_FOLDER]
# (defaults: the release build's program, a new folder in /tmp)
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
bench/install-tools time
if [ -n "${PROGRAM:-}" ]; then
  convert=$PROGRAM
else
  scripts/install-deps
  build="$root/build-bench-formats"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_GUI=OFF \
    -DVELTRAL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target veltral-convert
  convert="$build/cli/veltral-convert"
fi
if [ $# -ge 1 ]; then
  work=$1
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/veltral-bench-endless.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
nul="$work/nul-1g"
[ -s "$nul" ] || truncate -s 1G "$nul"

formats="hex bin table memh memb c coe coe-fir mif ihex vhdl sv
levels csv xilinx-mem npy lattice-mem quartus-hex"
printf '%-12s %-10s %3s %6s %8s %9s  %s\n' reader input -j status seconds "peak KiB" message
for format in $formats; do
  for input in /dev/zero nul-1g letters; do
    for threads in 1 8; do
      case $input in
      letters) run="tr '\\000' G </dev/zero | timeout 20 $convert --decode -i $format -j $threads -o /dev/null -" ;;
      nul-1g) run="timeout 20 $convert --decode -i $format -j $threads -o /dev/null $nul" ;;
      *) run="timeout 20 $convert --decode -i $format -j $threads -o /dev/null $input" ;;
      esac
      status=0
      /usr/bin/time -f '%e %M' -o "$work/time" sh -c "$run" 2>"$work/err" || status=$?
      figures=$(tail -1 "$work/time")
      message=$(grep -v '^Command exited' "$work/err" | head -1 | cut -c1-60)
      printf '%-12s %-10s %3s %6s %8s %9s  %s\n' "$format" "$input" "$threads" "$status" \
        "${figures% *}" "${figures#* }" "$message"
    done
  done
done
