#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, which ends with the command.
# Displays started side by side must not race for one number: `xvfb-run -a` and Xvfb's
# own -displayfd search can both hand the same number to two servers, or one that a
# server shutting down still holds (a program then finds no display, or the other's).
# So the number is chosen, and the server started and waited for, under a lock that
# every start through this script takes; Xvfb's lock file keeps out other servers.
# With --window-manager, openbox manages the display's windows as a desktop's window
# manager does, and the command starts once it has taken the screen. Wine waits for a
# window manager's answer whenever a window is hidden or destroyed: without one, two
# seconds each time.
#   on-virtual-display.sh [--window-manager] WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENT]...
set -euo pipefail
window_manager=0
if [ "$1" = --window-manager ]; then
  window_manager=1
  shift
fi
screen=$1
shift
work=$(mktemp -d)
mkfifo "$work/ready"
xvfb= wm=
cleanup() {
  if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  fi
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

exec 9>/tmp/.velmora-virtual-display.lock
flock 9
# A number in use has a lock file, a socket file, or (on Linux) an abstract socket, which
# a server that is shutting down keeps after its files are gone; clients try that one
# first.
in_use() {
  [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ] ||
    grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}
number=0
while in_use "$number"; do
  number=$((number + 1))
done
# Xvfb writes the number to fd 3 once it takes connections; it does not keep the lock.
# -noreset: by default an X server resets when its last client leaves, and refuses
# connections meanwhile (a helper that connects and leaves, such as the screen readers'
# bus launcher, made the program that came next find no display).
Xvfb ":$number" -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$work/ready" 9>&- \
  2>"$work/xvfb.log" &
xvfb=$!
if ! read -r -t 120 _ <"$work/ready"; then
  echo "Xvfb did not start on :$number:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
exec 9>&-  # the next display may start now

if [ "$window_manager" -eq 1 ]; then
  DISPLAY=:$number openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm=$!
  # Ready once it names itself on the root window (EWMH's _NET_SUPPORTING_WM_CHECK):
  # xprop -spy prints the root's properties, then each one that changes (a property
  # named to it must exist already, so none is named).
  exec 8< <(DISPLAY=:$number timeout 60 stdbuf -oL xprop -root -spy 2>&1)
  spy=$! managing=0
  while read -r line <&8; do
    if [[ "$line" == "_NET_SUPPORTING_WM_CHECK(WINDOW): window id"* ]]; then
      managing=1
      break
    fi
  done
  kill "$spy" 2>/dev/null || true
  exec 8<&-
  if [ "$managing" -ne 1 ]; then
    echo "openbox did not take the display :$number:" >&2
    cat "$work/wm.log" >&2
    exit 1
  fi
fi

status=0
DISPLAY=:$number "$@" || status=$?
if [ "$status" != 0 ] && [ -s "$work/xvfb.log" ]; then
  echo "-- the virtual display :$number said:" >&2
  cat "$work/xvfb.log" >&2
fi
exit "$status"
