#!/usr/bin/env bash
# Runs the 32-bit Windows build (make windows) here, where no 32-bit code runs natively:
# Debian's i386 Wine under QEMU 10's qemu-i386 (scripts/windows32-setup.sh), in a 32-bit
# prefix, on a virtual display. Checks that velmora-report.exe prints the Linux command's
# bytes for every table (the system line says "Tu Windows es de ... 32bits"), runs the
# build's tests, and asks the window itself the question it exists for: on this
# processor (long mode) and on one without long mode (QEMU's Pentium III).
# The binfmt_misc entry that hands 32-bit programs to QEMU lives only while this runs.
set -euo pipefail
# Wine names files through the Unix locale: a UTF-8 one, whatever the caller's (with
# LC_ALL=C a folder named in Cyrillic or Greek cannot be made).
export LC_ALL=C.UTF-8
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$0")/.."
section_check=windows32-test
source scripts/sections.sh
win32=$PWD/build-windows32 linux=$PWD/build
export VELMORA_WINE32=$win32/wine32
export WINEPREFIX=$win32/wineprefix
run=scripts/windows32-run.sh

compare_report() {  # $1: a table; says so and fails when the two reports differ
  local full expected actual
  full=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  expected=$("$linux/app/velmora-report" --from-dump "$full" |
    sed 's/^  Tu Linux es de        :  .*$/  Tu Windows es de      :  32bits/; s/$/\r/' | od -An -tx1)
  actual=$("$run" build-windows32/app/velmora-report.exe --from-dump "Z:$full" | od -An -tx1)
  [ "$expected" = "$actual" ] || { echo "different report for $1" >&2; return 1; }
}

checks() {
  section "the 32-bit prefix"
  "$run" build-windows32/app/velmora-report.exe --version >/dev/null  # makes the prefix
  /usr/lib/wine/wineserver -w
  /usr/lib/wine/wineserver -p  # one server for every run that follows
  echo "32-bit set-up (packages, QEMU, prefix): $(($(date +%s) - started)) s"

  section "velmora-report.exe (i686) and velmora-report give the same bytes"
  # The project's own tables: every shared table is read by the i686 reader in
  # test_real_tables below and by the 64-bit program in check-windows.sh; each run here
  # costs seconds of emulated processor, so the shared ones are not run twice. Two runs
  # at a time: each keeps about one core busy, and none opens a window.
  local dump dumps=()
  for dump in tests/fixtures/*/*.bin; do
    if [ -f "$dump" ]; then dumps+=("$dump"); fi
  done
  export -f compare_report
  export linux run
  printf '%s\0' "${dumps[@]}" |
    xargs -0 -P 2 -n 1 bash -c 'set -o pipefail; compare_report "$1"' compare_report ||
    { echo "velmora-report.exe (i686) and velmora-report differ (above)" >&2; return 1; }
  echo "${#dumps[@]} tables give the same report (with \"Tu Windows es de      :  32bits\" and CR LF)"

  section "a 32-bit program on a 64-bit Windows answers 64 bits"
  # A 64-bit Windows has c:\windows\syswow64, which this 32-bit prefix lacks until now.
  local syswow64=$WINEPREFIX/drive_c/windows/syswow64 line
  mkdir "$syswow64"
  line=$("$run" build-windows32/app/velmora-report.exe | tr -d '\r' | grep '^  Tu Windows es de' || true)
  rmdir "$syswow64"
  [ "$line" = "  Tu Windows es de      :  64bits" ] ||
    { echo "with c:\\windows\\syswow64 it says \"$line\"" >&2; return 1; }
  echo "$line"

  section "the oldest Windows the 32-bit programs start on"
  bash scripts/check-oldest-windows.sh build-windows32/app/velmora.exe build-windows32/app/velmora-report.exe \
    build-windows32/app/velmora-windows11.exe

  section "the Windows 11 check on Windows' own answers (the 32-bit Wine's)"
  bash scripts/check-windows11-answers.sh "$run" build-windows32/app/velmora-report.exe
  bash scripts/check-capture-replay.sh "$run" build-windows32/app/velmora-report.exe \
    "$linux/app/velmora-report"
  # A 32-bit Windows is told that Windows 11 comes only in 64 bits, by a clean install.
  "$run" build-windows32/app/velmora-report.exe --requisitos | tr -d '\r' | tr '\n' ' ' | tr -s ' ' |
    grep -q "Windows 11 solo existe en 64 bits: desde este sistema de 32 bits no se actualiza" ||
    { echo "the 32-bit Windows is not told of the clean install" >&2; return 1; }
  echo "the 32-bit Windows is told that Windows 11 needs a clean install"
  # On Arm Windows a 32-bit program runs emulated, and its own width would say x64:
  # IsWow64Process2's native machine names ARM64. Wine runs on no Arm Windows, so the
  # modelled capture of one is replayed by this program.
  local arm64 line
  arm64=$(cd tests/fixtures/captures/modelled-windows11-arm64-programa-x86 && pwd)/capture.json
  line=$("$run" build-windows32/app/velmora-report.exe --desde-captura "Z:$arm64" --requisitos |
    tr -d '\r' | tr '\n' ' ' | tr -s ' ' | grep -o 'Tu Windows : [^;]*' || true)
  [ "$line" = "Tu Windows : Windows 11 Pro 24H2 (26100.2605, ARM64)" ] ||
    { echo "the 32-bit program on Arm Windows says \"$line\"" >&2; return 1; }
  "$run" build-windows32/app/velmora-report.exe --desde-captura "Z:$arm64" --json | tr -d '\r' |
    /usr/bin/python3 -c 'import json, sys
r = json.load(sys.stdin)["windows11"]["running_windows"]
assert r["architecture"] == "ARM64", r'
  echo "the 32-bit program told of an ARM64 machine: $line"

  section "the 32-bit build's tests"
  # All but the scaled displays' runs: drawing at 144 DPI is the same code on both
  # widths, and the 64-bit tests run it.
  # As in check-windows.sh, a program Wine ends early without a word runs once more.
  (cd build-windows32 && ctest --output-on-failure --repeat until-pass:2 \
    -E '_at_144dpi$|^test_scaled_windows$')

  section "the answer, end to end: velmora.exe (i686) in 32-bit Windows"
  local report
  verdict() {  # $1: the processor's description; then the lines the window must show
    local what=$1 line
    shift
    for line in "$@"; do
      grep -qxF -- "$line" <<<"$report" || {
        echo "on $what the window does not say \"$line\"; it says:" >&2
        echo "$report" >&2
        return 1
      }
    done
    echo "on $what the window says: $(printf '"%s" ' "$@")"
  }
  report=$("$run" build-windows32/tests/windows/window_report.exe)
  verdict "this processor (long mode)" "  Tu Procesador Soporta :  64bits (x64)" \
    "  Tu Windows es de      :  32bits"
  report=$(QEMU_CPU=pentium3 "$run" build-windows32/tests/windows/window_report.exe)
  verdict "a Pentium III (no long mode)" "  Tu Procesador Soporta :  32bits (x86)" \
    "  Tu Windows es de      :  32bits"
  end_section
}

if [ "${1:-}" = --on-display ]; then  # the second half, on the virtual display
  checks
  exit
fi

section "the 32-bit Wine"
started=$(date +%s)
bash scripts/windows32-setup.sh "$VELMORA_WINE32"
"$run" register
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  "$run" unregister
}
trap cleanup EXIT
/usr/lib/wine/wineserver -k 2>/dev/null || true

export started
end_section
# As large as check-windows.sh's (the Windows 11 window at 144 DPI), with its window
# manager.
scripts/on-virtual-display.sh --window-manager 1600x1200x24 bash "$self" --on-display
echo "32-bit Windows build: all checks passed"
