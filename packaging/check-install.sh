#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# Installs a build into a temporary prefix and checks the installed tree:
# the programs, the C++ library and, when built, the Python module.
#
#   check-install.sh BUILD_DIR WITH_GUI VERSION [PYTHON PYTHON_DIR]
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
sh "$here/check-library.sh" "$prefix"
if [ -n "$python" ]; then
  sh "$here/check-python.sh" "$python" "$prefix/$python_dir" "$version"
fi
