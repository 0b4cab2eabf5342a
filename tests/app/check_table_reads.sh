#!/usr/bin/env bash
# The firmware table is opened no more often than the report itself opens it (its two
# readers): --requisitos and --json add no reading for the Windows 11 check. Counted
# with strace, whether or not the file is there (a container has none).
#   check_table_reads.sh VELMORA_REPORT
set -euo pipefail
report=$1
command -v strace >/dev/null || { echo "strace is not installed (make test installs it)" >&2; exit 1; }
for option in "" --requisitos --json; do
  # shellcheck disable=SC2086
  opened=$(strace -f -e trace=open,openat "$report" $option 2>&1 >/dev/null |
    grep -c '"/sys/firmware/dmi/tables/DMI"' || true)
  expected=2
  [ "$option" = --json ] && expected=1  # the JSON has one reader
  echo "velmora-report ${option:-(the report)}: the table opened $opened times"
  [ "$opened" -eq "$expected" ] || { echo "expected $expected" >&2; exit 1; }
done
