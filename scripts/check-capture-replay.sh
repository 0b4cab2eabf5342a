#!/usr/bin/env bash
# A capture made under Wine replays into what the program printed live, under Wine and
# on Linux alike: --requisitos byte for byte, --json but for the host name (which a
# capture replaces).
#   check-capture-replay.sh RUNNER PROGRAM.exe LINUX_REPORT   (RUNNER: scripts/wine-run.sh, ...)
set -euo pipefail
run=$1 program=$2 linux=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
capture=$WINEPREFIX/drive_c/velmora-captura.json
rm -f "$capture"
"$run" "$program" --capturar 'C:\velmora-captura.json' >/dev/null
"$run" "$program" --requisitos | tr -d '\r' >"$work/live.txt"
"$run" "$program" --json | tr -d '\r' | grep -v -e '"hostname":' -e '"serial_number":' -e '"made_utc":' >"$work/live.json"
"$run" "$program" --desde-captura 'C:\velmora-captura.json' --requisitos | tr -d '\r' >"$work/wine.txt"
"$run" "$program" --desde-captura 'C:\velmora-captura.json' --json | tr -d '\r' |
  grep -v -e '"hostname":' -e '"serial_number":' -e '"made_utc":' >"$work/wine.json"
"$linux" --desde-captura "$capture" --requisitos >"$work/linux.txt"
"$linux" --desde-captura "$capture" --json | grep -v -e '"hostname":' -e '"serial_number":' -e '"made_utc":' >"$work/linux.json"
rm -f "$capture"
for replay in wine linux; do
  cmp "$work/live.txt" "$work/$replay.txt" ||
    { diff "$work/live.txt" "$work/$replay.txt" >&2; echo "the $replay replay differs" >&2; exit 1; }
  cmp "$work/live.json" "$work/$replay.json" ||
    { diff "$work/live.json" "$work/$replay.json" >&2; echo "the $replay JSON differs" >&2; exit 1; }
done
echo "a capture under Wine replays with the same bytes under Wine and on Linux"
