#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Writes the manual page of veltral-convert from the program's own --help and
# --version, so the page always says what the installed program does.
#
#   make-manpage.sh VELTRAL_CONVERT INCLUDE.h2m OUTPUT.1
#
# help2man expects GNU-style help ("Usage:" and "  or:" lines); this script
# hands it the program's help in that shape by standing in for the program.
set -eu

if [ "${VELTRAL_MANPAGE_PROGRAM:-}" ]; then
  # Called back by help2man in place of the program.
  case "${1:-}" in
    --help)
      # Each form of the usage on a line of its own ("Usage:", then "or:"),
      # as help2man reads a SYNOPSIS: a usage line that goes on, indented,
      # on the next ("  [-j N] [FILE|-]") is joined to it. Below the usage, a
      # line indented deeper than a description-column line before it
      # continues that line; help2man would take it for a new paragraph.
      "$VELTRAL_MANPAGE_PROGRAM" --help | sed \
        -e '1s/^usage:/Usage:/' \
        -e 's/^       \(veltral-convert \)/   or: \1/' |
        awk '{
          match($0, /^ */); indent = RLENGTH
          if ($0 == "") usage_done = 1
          if (NR > 1 && !usage_done && $0 ~ /^ +\[/) {
            sub(/^ +/, ""); line = line " " $0; next
          }
          if (NR > 1 && usage_done && prev_indent >= 20 && indent > prev_indent) {
            sub(/^ +/, ""); line = line " " $0; next
          }
          if (NR > 1) print line
          line = $0; prev_indent = indent
        }
        END { if (NR > 0) print line }'
      exit 0 ;;
    *) exec "$VELTRAL_MANPAGE_PROGRAM" "$@" ;;
  esac
fi

if [ $# -ne 3 ]; then
  echo "usage: $0 VELTRAL_CONVERT INCLUDE.h2m OUTPUT.1" >&2
  exit 2
fi
program=$1 include=$2 output=$3
command -v help2man >/dev/null || {
  echo "$0: help2man is not installed (Debian package help2man)" >&2
  exit 1
}
# help2man calls this script back, so it must be reachable by path.
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

tmp="$output.tmp"
trap 'rm -f "$tmp" "$tmp.raw"' EXIT
VELTRAL_MANPAGE_PROGRAM=$program help2man --no-info \
  --include="$include" --output="$tmp.raw" "$self"
# A help line "WORD   text" is a row of a small table (the formats of -f):
# break the line before it so the page keeps the rows apart.
sed -e '/^[^.\\][^ ]*   *[^ ]/i\
.br' "$tmp.raw" > "$tmp"
mv "$tmp" "$output"
