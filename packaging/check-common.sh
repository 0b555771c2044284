# Shared start of check-install.sh and check-deb.sh (sourced, not run):
# reads BUILD_DIR WITH_GUI VERSION and makes a scratch folder $work that is
# removed on exit.
if [ $# -ne 3 ]; then
  echo "usage: $0 BUILD_DIR WITH_GUI VERSION" >&2
  exit 2
fi
build=$1 with_gui=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/veltral-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
