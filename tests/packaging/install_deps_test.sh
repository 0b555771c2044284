#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
# scripts/install-deps against stand-ins for dpkg-query, apt-get, id and
# sleep on PATH: which packages count as installed, which groups each call
# installs, and how it waits for apt's lock. Nothing is installed.
#
#   install_deps_test.sh SOURCE_DIR
set -eu
if [ $# -ne 1 ]; then
  echo "usage: $0 SOURCE_DIR" >&2
  exit 2
fi
script=$1/scripts/install-deps
work=$(mktemp -d "${TMPDIR:-/tmp}/veltral-install-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# dpkg-query -W -f='${Status}' PACKAGE: the status given in $work/status
# ("PACKAGE STATUS" lines), else $DEFAULT_STATUS; none for "absent".
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for p; do :; done
status=$(sed -n "s/^$p //p" "$WORK/status")
[ -n "$status" ] || status=$DEFAULT_STATUS
[ "$status" = absent ] && { echo "dpkg-query: no packages found matching $p" >&2; exit 1; }
printf '%s' "$status"
EOF
# apt-get: logs its arguments; "update" fails with apt's lock message the
# first $LOCKED_UPDATES times, or with another error when that is "broken".
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$WORK/log"
case " $* " in
  *" update "*)
    n=$(($(cat "$WORK/updates" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$WORK/updates"
    if [ "$LOCKED_UPDATES" = broken ]; then
      echo "E: The repository 'http://deb.example bookworm Release' does not have a Release file." >&2
      exit 100
    fi
    if [ "$n" -le "$LOCKED_UPDATES" ]; then
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 7 (apt-get)" >&2
      exit 100
    fi ;;
esac
EOF
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
# shellcheck disable=SC2016 # the stand-ins expand their variables when run
printf '#!/bin/sh\necho "sleep $*" >>"$WORK/log"\n' >"$work/bin/sleep"
chmod +x "$work/bin/"*

failures=0
fail() { echo "FAIL: $case_name: $*" >&2; failures=$((failures + 1)); }

# One call: NAME, DEFAULT_STATUS, the "PACKAGE STATUS" overrides (";"
# between them), LOCKED_UPDATES, then the arguments. Leaves the exit status
# in $status and apt-get's calls in $work/log.
call() {
  case_name=$1 default=$2 overrides=$3 locked=$4
  shift 4
  printf '%s\n' "$overrides" | tr ';' '\n' | sed 's/^ *//' >"$work/status"
  rm -f "$work/log" "$work/updates"
  touch "$work/log"
  status=0
  WORK=$work DEFAULT_STATUS=$default LOCKED_UPDATES=$locked PATH="$work/bin:$PATH" \
    sh "$script" "$@" >"$work/out" 2>&1 || status=$?
}
# The packages the one install call asked for, sorted, one a line.
installed_packages() {
  sed -n 's/^apt-get .* install -y -q --no-install-recommends //p' "$work/log" |
    tr ' ' '\n' | sed '/^$/d' | sort
}
expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, not $1: $(cat "$work/out")"
}
expect_no_apt() {
  [ ! -s "$work/log" ] || fail "apt-get was called: $(cat "$work/log")"
}
expect_installs() {  # exactly these packages, one call of update and install each
  actual=$(installed_packages | tr '\n' ' ')
  expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ "$actual" = "$expected" ] || fail "installed '$actual', not '$expected'"
  grep -q '^apt-get -o DPkg::Lock::Timeout=600 update' "$work/log" ||
    fail "update without the lock timeout: $(cat "$work/log")"
  grep -q '^apt-get -o DPkg::Lock::Timeout=600 install' "$work/log" ||
    fail "install without the lock timeout: $(cat "$work/log")"
}
expect_among() {  # each of these is installed
  for p; do installed_packages | grep -qxF "$p" || fail "$p is not installed"; done
}
expect_not_among() {
  for p; do ! installed_packages | grep -qxF "$p" || fail "$p is installed"; done
}

ok="install ok installed"

# Installed packages whose triggers have yet to run count as installed, as
# do held ones; nothing is installed then, whatever the groups.
while IFS='|' read -r name overrides; do
  for args in "" run; do
    call "$name ($args)" "$ok" "$overrides" 0 $args
    expect_status 0
    expect_no_apt
  done
done <<'EOF'
all installed|
triggers pending|cmake install ok triggers-pending; wine64 install ok triggers-pending
triggers awaited|qt6-base-dev install ok triggers-awaited; lintian install ok triggers-awaited
held|qt6-charts-dev hold ok installed
EOF

# Any other state is not installed: only that package is asked for.
while IFS='|' read -r name package status; do
  call "$name" "$ok" "$package $status" 0 run
  expect_status 0
  expect_installs "$package"
done <<'EOF'
absent|help2man|absent
removed, its settings kept|cmake|deinstall ok config-files
unpacked, not configured|qt6-charts-dev|install ok unpacked
half-configured|libqt6opengl6-dev|install ok half-configured
half-installed|build-essential|install reinstreq half-installed
EOF

# "run" installs what building and running the programs needs, and no
# test tool; no argument installs every group.
call "run on a bare system" absent "" 0 run
expect_status 0
expect_among build-essential cmake qt6-base-dev qt6-charts-dev qt6-translations-l10n
expect_not_among libgtest-dev python3-pytest iverilog wine64 lintian reuse
call "everything on a bare system" absent "" 0
expect_status 0
expect_among build-essential cmake qt6-charts-dev libgtest-dev python3-pytest python3-numpy \
  iverilog ghdl verilator srecord wine64 g++-mingw-w64-x86-64-posix lintian reuse
call "two groups" absent "" 0 readers windows
expect_status 0
expect_among iverilog wine64
expect_not_among cmake libgtest-dev

# While another apt-get update holds the lists' lock it waits and tries
# again; any other failure of update stops before installing.
call "lists locked twice" "$ok" "cmake absent" 2 run
expect_status 0
expect_installs cmake
[ "$(grep -c ' update' "$work/log")" -eq 3 ] || fail "update not tried three times: $(cat "$work/log")"
[ "$(grep -c '^sleep ' "$work/log")" -eq 2 ] || fail "did not wait twice: $(cat "$work/log")"
call "lists locked for good" "$ok" "cmake absent" 1000 run
expect_status 1
[ -z "$(installed_packages)" ] || fail "installed after update failed"
[ "$(grep -c ' update' "$work/log")" -eq 121 ] ||
  fail "update tried $(grep -c ' update' "$work/log") times in ten minutes, not 121"
call "update broken" "$ok" "cmake absent" broken run
expect_status 1
[ "$(grep -c ' update' "$work/log")" -eq 1 ] || fail "a broken update was tried again"
grep -q "does not have a Release file" "$work/out" || fail "apt's message not shown: $(cat "$work/out")"
[ -z "$(installed_packages)" ] || fail "installed after update failed"

# A group that does not exist is a usage error, before anything happens.
call "unknown group" absent "" 0 run gui
expect_status 2
grep -q "^usage: .*groups: run " "$work/out" || fail "no usage: $(cat "$work/out")"
expect_no_apt

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: every case passed"
