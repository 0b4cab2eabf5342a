#!/usr/bin/env bash
# Adds a machine to the capture corpus that `make test` replays: its capture (from
# `velmora-report --capturar`, made by a user or one of our machines) and the outputs it
# gives today, for a person to read before committing them: if an output is wrong, mend
# the code, not the file.
#   scripts/add-capture.sh NAME CAPTURE "WHERE IT CAME FROM" [BUILD]
# NAME: lower-case letters, digits and hyphens (the folder tests/fixtures/captures/NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { sed -n '2,8p' "$0" >&2; exit 2; }
name=$1 capture=$2 origin=$3 build=${4:-build}
[[ $name =~ ^[a-z0-9][a-z0-9-]*$ ]] || { echo "add-capture: bad NAME: $name" >&2; exit 2; }
report=$build/app/velmora-report
[ -x "$report" ] || { echo "add-capture: no $report: build first (make build)" >&2; exit 1; }
folder=tests/fixtures/captures/$name
mkdir -p "$folder"
# The capture must replay before it is kept.
"$report" --desde-captura "$capture" >"$folder/report.txt.new" ||
  { rm -f "$folder/report.txt.new"; rmdir "$folder" 2>/dev/null || true; exit 1; }
cp "$capture" "$folder/capture.json"
mv "$folder/report.txt.new" "$folder/report.txt"
"$report" --desde-captura "$folder/capture.json" --requisitos >"$folder/requisitos.txt" || true
"$report" --desde-captura "$folder/capture.json" --json >"$folder/report.json" || true
printf '%s\n' "$origin" >"$folder/origin.txt"
echo "add-capture: $folder written; read requisitos.txt and report.json before committing"
