#!/usr/bin/env bash
# The README's and the docs' pictures (docs/images), made from the current build by the
# window tests' own screenshots: the main window with the report of the ASUS UX305LA
# fixture, the About window and the Windows 11 window ("Sí, tras activar …") on Linux
# (Qt on a 1600 × 1200 offscreen screen at 1×), and that window on Windows (Win32 under
# Wine, at 96 DPI) when the Windows build is there.
#   make-pictures.sh            copy them into docs/images
#   make-pictures.sh --check    fail, naming them, where docs/images differ from them
#                               (a picture older than the texts it shows)
#   make-pictures.sh --windows [--check]   the Windows picture alone (under Wine)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0 windows=0
for argument in "$@"; do
  case $argument in
    --check) check=1 ;;
    --windows) windows=1 ;;
    *) echo "make-pictures.sh: unknown option $argument" >&2; exit 2 ;;
  esac
done
linux=${BUILD:-build} win64=build-windows64
linux=$(cd "$linux" && pwd)
artifacts=$linux/artifacts
stale=()

# One picture: made at $1, shown as docs/images/$2.
take() {
  if [ ! -f "$1" ]; then
    echo "make-pictures.sh: $1 was not made" >&2
    exit 1
  fi
  if [ "$check" = 1 ]; then
    cmp -s "$1" "docs/images/$2" || stale+=("docs/images/$2 (made now: $1)")
  else
    cp "$1" "docs/images/$2"
    echo "docs/images/$2"
  fi
}

if [ "$windows" = 0 ]; then
  runtime=$linux/runtime
  mkdir -p "$runtime"
  export XDG_RUNTIME_DIR=$runtime QT_SCALE_FACTOR=1
  QT_QPA_PLATFORM=offscreen "$linux/tests/test_main_window" \
    memoShowsItsLinesReadOnlyAndCopyable aboutWindowTabsOnlyBetweenTheReadOnlyAddresses >/dev/null
  QT_QPA_PLATFORM="offscreen:configfile=$linux/tests/offscreen-1600x1200.json" \
    "$linux/tests/test_windows11_window" --gtest_filter='*SaysWhatTheCommandPrints*' >/dev/null
  take "$artifacts/main-window-report.png" main-window.png
  take "$artifacts/about-window.png" about-window.png
  take "$artifacts/windows11-after-setup.png" windows11-window.png
else
  export WINEPREFIX=${WINEPREFIX:-$PWD/$win64/wineprefix}
  scripts/on-virtual-display.sh --window-manager 1600x1200x24 scripts/wine-run.sh \
    "$win64/tests/windows/test_windows11_window.exe" '--gtest_filter=*SaysWhatTheCommandPrints*' \
    >/dev/null
  made=$(mktemp --suffix=.png)
  trap 'rm -f "$made"' EXIT
  scripts/bmp-to-png.py "$win64/artifacts/windows11-after-setup-96dpi.bmp" "$made"
  take "$made" windows11-window-windows.png
fi

if [ "${#stale[@]}" -gt 0 ]; then
  printf '%s\n' "${stale[@]}" | sed 's/^/not the current build'"'"'s picture: /' >&2
  echo "make pictures makes them again (docs/building.md)" >&2
  exit 1
fi
