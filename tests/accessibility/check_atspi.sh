#!/usr/bin/env bash
# Walks the window program's accessible tree as a screen reader would on Linux: AT-SPI
# on a private session bus, the program on a virtual X display.
#   check_atspi.sh PROGRAM [REPORT_COMMAND]
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
"$here/../../scripts/on-virtual-display.sh" 1280x1024x24 \
  dbus-run-session -- /usr/bin/python3 "$here/walk_atspi.py" "$program" "${@:2}"
