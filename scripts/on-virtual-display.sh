#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Xvfb picks a free display number
# itself and says which (-displayfd), so that displays started side by side never race
# for one number, as `xvfb-run -a` can (its Xvfb then fails and the command finds no
# display, or another run's). The display ends with the command.
#   on-virtual-display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENT]...
set -euo pipefail
screen=$1
shift
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb writes the number once it takes connections; the time limit only guards a hang.
if ! read -r -t 120 number <"$work/display"; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=:$number "$@" || status=$?
if [ "$status" != 0 ] && [ -s "$work/xvfb.log" ]; then
  echo "-- the virtual display :$number said:" >&2
  cat "$work/xvfb.log" >&2
fi
exit "$status"
