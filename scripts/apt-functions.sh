# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Installing Debian packages, shared by scripts/install-deps and
# bench/install-tools (sourced, not run).

# Whether PACKAGE is installed. One whose triggers are still to run
# (triggers-pending, triggers-awaited) is installed and configured: it
# counts, so that a second run does not install it again.
installed() {
  case $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) in
    *" ok installed" | *" ok triggers-pending" | *" ok triggers-awaited") return 0 ;;
    *) return 1 ;;
  esac
}

# apt_install PACKAGE...: installs them with apt-get, through sudo when not
# root, and waits while another apt or dpkg holds its lock; exits on failure.
apt_install() {
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
    echo "${0##*/}: apt-get through sudo" >&2
  else
    echo "${0##*/}: not root and no sudo: install these as root: $*" >&2
    exit 1
  fi
  # Ten minutes at most for dpkg's lock.
  lock="-o DPkg::Lock::Timeout=600"
  # apt-get update takes the lock of the package lists without waiting (the
  # timeout covers dpkg's lock alone): while another update holds it, try
  # again every 5 seconds, ten minutes at most.
  echo "${0##*/}: apt-get update" >&2
  waited=0
  # shellcheck disable=SC2086
  while ! log=$($SUDO apt-get $lock update -q 2>&1); do
    case $log in
      *"Could not get lock"*) ;;
      *) waited=600 ;;
    esac
    if [ "$waited" -ge 600 ]; then
      printf '%s\n' "$log" >&2
      echo "${0##*/}: apt-get update failed" >&2
      exit 1
    fi
    [ "$waited" -gt 0 ] || echo "${0##*/}: waiting while another apt-get update runs" >&2
    sleep 5
    waited=$((waited + 5))
  done
  # shellcheck disable=SC2086
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get $lock install -y -q \
    --no-install-recommends "$@"
}
