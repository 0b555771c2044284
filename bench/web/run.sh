#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# The page's figures (bench/web/figures.js), each beside veltral-convert in
# alternating rounds on a generated file of SAMPLES samples (1e7 unless
# given; the machine is shared: each figure is the median of ROUNDS rounds,
# 3 unless given):
#   - Chromium, from the file chosen to the HEX download ready, against
#     veltral-convert -j 1 -f hex; the longest pause of the page's event
#     loop during the load, and the renderer's peak memory;
#   - the module under node, loading and writing the HEX file, against the
#     same;
#   - the page on threads, served with cross-origin isolation, against
#     veltral-convert -j 8;
# then the page's size, whole and gzipped.
# Usage: [SAMPLES=N] [ROUNDS=R] [PORT=P] bench/web/run.sh [WORK_FOLDER]
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
samples=${SAMPLES:-10000000}
rounds=${ROUNDS:-3}
port=${PORT:-8023}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
work=${1:-$(mktemp -d)}
[ -n "${1:-}" ] || trap 'rm -rf "$work"' EXIT
export NODE_PATH=/usr/share/nodejs

scripts/install-deps web
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target veltral-convert veltral-bench-generate
JOBS=$jobs scripts/web >/dev/null
emcmake cmake -S . -B build-web-threads -DCMAKE_BUILD_TYPE=Release -DVELTRAL_BUILD_TESTS=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DVELTRAL_WEB_THREADS=ON >/dev/null
cmake --build build-web-threads -j "$jobs" --target veltral_page
mkdir -p build-web/npm
cp web/package.json web/package-lock.json build-web/npm/
(cd build-web/npm && npm ci --no-audit --no-fund --loglevel=error)

file=$work/samples.dat
[ -f "$file" ] || build/bench/engine/veltral-bench-generate "$samples" >"$file"

/usr/bin/python3 web/serve.py "$port" "$root/build-web" "$root/build-web-threads" >/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; [ -n "${1:-}" ] || rm -rf "$work"' EXIT
sleep 1
NODE_PATH="$root/build-web/npm/node_modules" /usr/bin/node bench/web/figures.js \
  build-web/veltral.html "http://127.0.0.1:$port/" "$root/build-web/web/veltral-module.js" \
  "$root/build/cli/veltral-convert" "$file" "$rounds"
size=$(wc -c <build-web/veltral.html)
gzipped=$(gzip -9 -c build-web/veltral.html | wc -c)
echo "the page: $size bytes, $gzipped gzipped"
