# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

# Shared start of check-install.sh and check-deb.sh (sourced, not run):
# reads BUILD_DIR WITH_GUI VERSION [PYTHON PYTHON_DIR] and makes a scratch
# folder $work that is removed on exit. PYTHON (the interpreter the module
# was built for) and PYTHON_DIR (where it installs, below the prefix; "auto"
# where the interpreter says) are given when the module is built.
if [ $# -ne 3 ] && [ $# -ne 5 ]; then
  echo "usage: $0 BUILD_DIR WITH_GUI VERSION [PYTHON PYTHON_DIR]" >&2
  exit 2
fi
build=$1 with_gui=$2 version=$3
python=${4:-} python_dir=${5:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/veltral-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
