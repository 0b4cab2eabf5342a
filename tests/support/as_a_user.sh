#!/bin/sh
# Runs a test program as an ordinary user: as it is when not root; as root, as nobody
# (util-linux's setpriv), with a home and a runtime folder of its own. Exit 77 (skipped)
# where nobody cannot reach the program or the sources (a build in a folder only root
# may enter), and where a case it runs skips itself.
#   as_a_user.sh PROGRAM [ARGUMENT...]
set -eu
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
if ! command -v setpriv >/dev/null 2>&1 || ! as_nobody test -x "$1" ||
  ! as_nobody test -r "$0"; then
  echo "as_a_user.sh: nobody cannot reach $1 or the sources: skipped"
  exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown 65534:65534 "$home"
status=0
HOME=$home XDG_RUNTIME_DIR=$home TMPDIR=$home as_nobody "$@" >"$home/out" 2>&1 || status=$?
cat "$home/out"
[ "$status" -eq 0 ] || exit "$status"
# A run in which every case skipped itself proves nothing.
if grep -q '^\[  SKIPPED \]' "$home/out" || ! grep -q '^\[  PASSED  \] [1-9]' "$home/out"; then
  exit 77
fi
