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
[ -n "$python" ] || exit 0

# The module: in the folder given, or (PYTHON_DIR "auto") where the
# interpreter says, which for this scratch prefix is a folder of its own.
chosen=$python_dir
if [ "$chosen" = auto ]; then
  set -- "$prefix"/lib/python3*/site-packages/veltral/__init__.py
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "FAIL: no single lib/python3.X/site-packages/veltral in $prefix:" \
      "$(cd "$prefix" && find . -name __init__.py)" >&2
    exit 1
  fi
  python_dir=${1#"$prefix/"}
  python_dir=${python_dir%/veltral/__init__.py}
fi
sh "$here/check-python.sh" "$python" "$prefix/$python_dir" "$version"
[ "$chosen" = auto ] || exit 0

# The folder chosen for the user's base (~/.local, here in a home of its
# own), for /usr and for /usr/local is one the interpreter searches.
home=$work/home
for target in "$home/.local" /usr /usr/local; do
  folder=$target/$(HOME=$home "$python" "$here/../python/site_folder.py" "$target")
  # The user's site folder is searched once it exists.
  case $target in "$home"/*) mkdir -p "$folder" ;; esac
  HOME=$home env -u PYTHONPATH -u PYTHONUSERBASE -u PYTHONNOUSERSITE "$python" -c '
import os, site, sys
searched = {os.path.realpath(p) for p in sys.path + site.getsitepackages()}
sys.exit(os.path.realpath(sys.argv[1]) not in searched)' "$folder" ||
    { echo "FAIL: $python does not search $folder, the folder chosen for $target" >&2; exit 1; }
done
echo "the folders chosen for ~/.local, /usr and /usr/local are searched by $python"

# cmake --install --prefix ~/.local: python3 finds the module, no PYTHONPATH.
if ! log=$(HOME=$home cmake --install "$build" --prefix "$home/.local" --component python 2>&1); then
  printf '%s\n' "$log" >&2
  echo "FAIL: cmake --install $build --prefix ~/.local --component python" >&2
  exit 1
fi
found=$(cd "$work" && HOME=$home env -u PYTHONPATH -u PYTHONUSERBASE -u PYTHONNOUSERSITE \
  "$python" -c 'import veltral; print(veltral.__file__)') ||
  { echo "FAIL: $python does not find the module installed in ~/.local" >&2; exit 1; }
case $found in
  "$home/.local/"*) echo "installed with --prefix ~/.local, $python imports $found" ;;
  *) echo "FAIL: $python imports $found, not the module in ~/.local" >&2; exit 1 ;;
esac
