#!/bin/sh
# Installs a build into a temporary prefix and checks the installed tree.
#
#   check-install.sh BUILD_DIR WITH_GUI VERSION
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check-common.sh"

prefix=$work/prefix
if ! log=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
  printf '%s\n' "$log" >&2
  echo "FAIL: cmake --install $build --prefix $prefix" >&2
  exit 1
fi
sh "$here/check-layout.sh" "$prefix" "$with_gui" "$version"
