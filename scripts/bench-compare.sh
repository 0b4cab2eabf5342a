#!/usr/bin/env bash
# What velmora-report costs next to dmidecode for the same question (the processors and
# the baseboards of a saved table): instructions counted by callgrind, program start
# included, on three real tables; then the window's start-up time next to a bare Qt
# window with one label. Prints figures and ratios; it fails only when a tool is missing.
#   scripts/bench-compare.sh [BUILD]        (make bench-compare)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
report=$build/app/velmora-report
for tool in valgrind dmidecode "$report"; do
  command -v "$tool" >/dev/null || { echo "bench-compare: $tool is missing" >&2; exit 1; }
done

# The instructions that callgrind counts for one run of the command.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/^==[0-9]*== Collected : *\([0-9]*\).*/\1/p'
}

echo "== instructions (callgrind): velmora-report --from-dump against dmidecode -q -t 2 -t 4 --from-dump"
ours_total=0
theirs_total=0
for name in VMware-VirtualPlatform-BIOS2017 Supermicro-H8QG6 Lenovo-ThinkPad-T490; do
  dump=tests/fixtures/dumpbin/$name.bin
  ours=$(instructions "$report" --from-dump "$dump")
  theirs=$(instructions dmidecode -q -t 2 -t 4 --from-dump "$dump")
  printf '%-34s velmora-report %10d   dmidecode %10d   ratio %.2f\n' "$name" "$ours" "$theirs" \
    "$(echo "$ours / $theirs" | bc -l)"
  ours_total=$((ours_total + ours))
  theirs_total=$((theirs_total + theirs))
done
printf '%-34s velmora-report %10d   dmidecode %10d   ratio %.2f (goal: at most 1.00)\n' "all three" \
  "$ours_total" "$theirs_total" "$(echo "$ours_total / $theirs_total" | bc -l)"

if [ -x "$build/tests/bench/velmora_startup_bench" ]; then
  echo "== the window's start-up"
  "$build/tests/bench/velmora_startup_bench"
fi
