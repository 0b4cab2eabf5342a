#!/usr/bin/env bash
# The fleet page of the capture corpus (each machine's document and, for half of them,
# its capture) with two files that cannot be read, checked in headless Chromium
# (check_fleet_page.py); the screenshots stay in OUT.
#   check_fleet_page.sh VELMORA_REPORT CORPUS OUT
set -euo pipefail
report=$1 corpus=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/flota/documentos" "$work/flota/capturas" "$out"
i=0
for machine in "$corpus"/*/; do
  name=$(basename "$machine")
  if [ $((i % 2)) = 0 ]; then
    cp "$machine/report.json" "$work/flota/documentos/$name.json"
  else
    cp "$machine/capture.json" "$work/flota/capturas/$name.json"
  fi
  i=$((i + 1))
done
echo 'no es JSON' >"$work/flota/roto.json"
echo '{"a": 1}' >"$work/flota/otro.json"
status=0
"$report" --resumen "$work/flota" --html "$out/fleet.html" >"$out/fleet.txt" 2>"$out/fleet.err" || status=$?
[ "$status" = 3 ] || { echo "--resumen ended with $status, not 3 (files left out)" >&2; exit 1; }
"$report" --resumen "$work/flota" --csv >"$out/fleet.csv" 2>/dev/null || true
grep -q "roto.json" "$out/fleet.err" && grep -q "otro.json" "$out/fleet.err" ||
  { echo "the broken files are not named" >&2; exit 1; }
/usr/bin/python3 "$here/check_fleet_page.py" "$out/fleet.html" "$out/fleet.txt" "$out/fleet.csv" "$out"
