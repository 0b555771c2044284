#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Checks an installed Veltral tree: every file in place, the desktop entry
# valid, the icons of the right kind, the manual pages rendering cleanly,
# veltral-convert's covering every option of the installed program, and the
# bash completion registering itself.
#
#   check-layout.sh PREFIX WITH_GUI VERSION
#
# PREFIX is the folder holding bin/ and share/; WITH_GUI is 1 when the window
# program was built (so bin/veltral must be there), 0 when not.
set -eu

if [ $# -ne 3 ]; then
  echo "usage: $0 PREFIX WITH_GUI VERSION" >&2
  exit 2
fi
prefix=$1 with_gui=$2 version=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

convert=$prefix/bin/veltral-convert
desktop=$prefix/share/applications/veltral.desktop
svg=$prefix/share/icons/hicolor/scalable/apps/veltral.svg
png=$prefix/share/icons/hicolor/32x32/apps/veltral.png
manpage=$prefix/share/man/man1/veltral-convert.1.gz
window_manpage=$prefix/share/man/man1/veltral.1.gz
completion=$prefix/share/bash-completion/completions/veltral-convert

[ -x "$convert" ] || fail "$convert is missing or not executable"
if [ "$with_gui" = 1 ]; then
  [ -x "$prefix/bin/veltral" ] || fail "$prefix/bin/veltral is missing or not executable"
fi
for f in "$desktop" "$svg" "$png" "$manpage" "$completion"; do
  [ -f "$f" ] || fail "$f is missing"
done
if [ "$with_gui" = 1 ]; then
  [ -f "$window_manpage" ] || fail "$window_manpage is missing"
fi
[ "$failures" -eq 0 ] || exit 1

# desktop-file-validate exits 0 on mere warnings; any message counts here.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$report" ] || fail "desktop-file-validate reports: $report"
grep -qx 'Exec=veltral' "$desktop" || fail "$desktop does not start veltral"
grep -qx 'Icon=veltral' "$desktop" || fail "$desktop does not name the icon veltral"

file -b "$png" | grep -q '^PNG image data, 32 x 32,' ||
  fail "$png is not a 32 x 32 PNG: $(file -b "$png")"
grep -q '<svg[ >]' "$svg" || fail "$svg is not an SVG picture"

# man writes groff's warnings to standard error; the pages must have none.
pages=$manpage
[ "$with_gui" = 1 ] && pages="$pages $window_manpage"
for page in $pages; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page failed"
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
done

# The completion registers itself for the program when bash sources it.
if command -v bash >/dev/null; then
  registered=$(bash --norc --noprofile -c '. "$1" && complete -p veltral-convert' bash \
    "$completion" 2>&1) || fail "bash cannot source $completion: $registered"
  [ "$registered" = "complete -F _veltral_convert veltral-convert" ] ||
    fail "$completion registers: $registered"
fi

# The page must be the one of this program: same version, every option.
"$convert" --version | grep -qx "veltral-convert $version" ||
  fail "$convert --version does not print version $version"
page=$(LC_ALL=C MANWIDTH=200 man -l "$manpage" 2>/dev/null | col -b)
printf '%s\n' "$page" | grep -q "veltral-convert $version" ||
  fail "$manpage is not the page of version $version"
options=$("$convert" --help |
  grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' |
  sed 's/^[^-]*//' | sort -u)
[ -n "$options" ] || fail "no options found in $convert --help"
for opt in $options; do
  printf '%s\n' "$page" | grep -qE -- "(^|[^[:alnum:]-])$opt([^[:alnum:]-]|\$)" ||
    fail "$manpage does not mention $opt"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for the tree in $prefix" >&2
  exit 1
fi
echo "installed tree in $prefix is complete ($(echo $options | wc -w) options in the manual page)"
