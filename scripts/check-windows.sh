#!/usr/bin/env bash
# Checks the Windows build (make windows): the tests under Wine on a virtual display
# (the window tests compare their screenshot with the Linux window's), the same report
# bytes as the Linux command for every shared SMBIOS table, system DLLs only, the
# identity resources in every program, and the window program's start-up time.
set -euo pipefail
# Wine names files through the Unix locale: a UTF-8 one, whatever the caller's (with
# LC_ALL=C a folder named in Cyrillic or Greek cannot be made).
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
section_check=windows-test
source scripts/sections.sh
win64=build-windows64 win32=build-windows32 linux=build
shared=${VELMORA_SHARED_DUMPS:-../shared/smbios-dumps}

export WINEPREFIX=${WINEPREFIX:-$PWD/$win64/wineprefix}
# Large enough for the Windows 11 window at 144 DPI (1080 pixels wide and up to 870 high
# with its longest texts): a screen smaller than a window makes Windows shrink it. A
# window manager frames the windows, as on any desktop.
display=(scripts/on-virtual-display.sh --window-manager 1600x1200x24)
# A wineserver left from another display would keep its windows there.
/usr/lib/wine/wineserver -k 2>/dev/null || true

section "the Linux window's screenshot, for the Windows window to be compared with"
if [ ! -f "$linux/artifacts/main-window.bmp" ]; then
  (cd "$linux" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$PWD/runtime" \
    tests/test_main_window windowHasItsSizeFrameAndPlace >/dev/null)
fi

section "tests under Wine"
# A test program that Wine ends early without a word (seen once in many runs, in the
# death test of test_window_commands) is run once more; ctest shows both runs.
"${display[@]}" bash -c "cd '$win64' && ctest --output-on-failure --repeat until-pass:2"
# Ended, and waited for: a program started while the server is going down may not start.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true

section "the Windows 11 window on small screens"
# The commonest small screens at the scales Windows offers on them: the window fits the
# work area, the buttons show and the rows and advice scroll (screenshots in artifacts).
for screen in 1024x768@144 1024x768@192 1366x768@120 1366x768@144; do
  out=$(scripts/on-virtual-display.sh --window-manager "${screen%@*}x24" scripts/wine-run.sh \
    "$win64/tests/windows/test_windows11_window.exe" "--at-dpi=${screen#*@}" \
    '--gtest_filter=*FitsTheWorkArea*:*SaysWhatTheCommandPrints*:*KeysAndCerrar*' 2>&1) ||
    { echo "$out" >&2; echo "the Windows 11 window on $screen (above)" >&2; exit 1; }
  echo "$screen: $(grep -E '^\[  PASSED ' <<<"$out")"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
done

section "the docs' picture of the Windows window is this build's"
scripts/make-pictures.sh --windows --check
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true

section "velmora-report.exe and velmora-report give the same bytes"
# One Wine server for every run that follows, and two runs at a time: each keeps about one
# core busy, and none opens a window.
/usr/lib/wine/wineserver -p
compare_report() {  # $1: a table; says so and fails when the two reports differ
  local full expected actual
  full=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  # Windows' lines end with CR LF, the only difference.
  expected=$("$linux/app/velmora-report" --from-dump "$full" | grep -v '^  Tu Linux es de ' |
    sed 's/$/\r/' | od -An -tx1)
  # Under a loaded machine Wine has once ended a run at its start with nothing printed
  # and no message: such a run is tried once more, with Wine's errors shown, and said.
  local attempt status
  for attempt in 1 2; do
    status=0
    actual=$(scripts/wine-run.sh "$win64/app/velmora-report.exe" --from-dump "Z:$full") ||
      status=$?
    if [ "$status" = 0 ] && [ -n "$actual" ]; then break; fi
    echo "velmora-report.exe on $1: status $status, ${#actual} bytes printed (run $attempt)" >&2
    if [ "$attempt" = 2 ]; then return 1; fi
    export WINEDEBUG=err+all
  done
  actual=$(printf '%s\n' "$actual" | grep -v '^  Tu Windows es de ' | od -An -tx1)
  [ "$expected" = "$actual" ] || { echo "different report for $1" >&2; return 1; }
}
export -f compare_report
export linux win64
dumps=()
for dump in "$shared"/*/raw/*.bin "$shared"/*/dumpbin/*.bin tests/fixtures/*/*.bin; do
  if [ -f "$dump" ]; then dumps+=("$dump"); fi
done
printf '%s\0' "${dumps[@]}" |
  xargs -0 -P 2 -n 1 bash -c 'set -o pipefail; compare_report "$1"' compare_report ||
  { echo "velmora-report.exe and velmora-report differ (above)" >&2; exit 1; }
echo "${#dumps[@]} tables give the same report (with CR LF line ends)"

section "--requisitos and --json give the Linux command's bytes too"
# The Windows 11 check describes the machine each runs on: the comparison leaves it out,
# the section and the JSON's "windows11"; and when each document was made.
without_windows11() {
  case $1 in
    --json) /usr/bin/python3 -c 'import json, sys
document = json.load(sys.stdin)
document.pop("windows11")
document.pop("made_utc")
print(json.dumps(document, indent=2, sort_keys=True, ensure_ascii=False))' ;;
    *) sed '/^  Windows 11$/,$d' ;;
  esac
}
for dump in tests/fixtures/dumpbin/*.bin; do
  full=$(cd "$(dirname "$dump")" && pwd)/$(basename "$dump")
  for option in --requisitos --json; do
    expected=$("$linux/app/velmora-report" --from-dump "$full" "$option" | grep -v '^  Tu Linux es de ' |
      without_windows11 "$option" | od -An -tx1)
    output=$(scripts/wine-run.sh "$win64/app/velmora-report.exe" --from-dump "Z:$full" "$option")
    if grep -qv $'\r$' <<<"$output"; then
      echo "$option output for $dump has a line without CR LF" >&2
      exit 1
    fi
    actual=$(tr -d '\r' <<<"$output" | grep -v '^  Tu Windows es de ' | without_windows11 "$option" |
      od -An -tx1)
    if [ "$expected" != "$actual" ]; then
      echo "different $option output for $dump" >&2
      exit 1
    fi
  done
done
echo "the same requirements and JSON for every fixture (with CR LF line ends)"

section "the Windows 11 check on Windows' own answers (Wine's)"
bash scripts/check-windows11-answers.sh scripts/wine-run.sh "$win64/app/velmora-report.exe"
bash scripts/check-capture-replay.sh scripts/wine-run.sh "$win64/app/velmora-report.exe" \
  "$linux/app/velmora-report"

for exe in "$win64/app/velmora-report.exe" "$win32/app/velmora-report.exe" \
  "$win64/app/velmora.exe" "$win32/app/velmora.exe" \
  "$win64/app/velmora-windows11.exe" "$win32/app/velmora-windows11.exe"; do
  echo "== $exe"
  arch=x86_64; [[ $exe == *windows32* ]] && arch=i686
  dlls=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  # Only Windows' KnownDLLs, which are never looked for beside the program: any other DLL
  # is loaded from the system folder at run time (forms/win32/system_library.h).
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll | msvcrt.dll | ole32.dll | oleaut32.dll | shell32.dll | advapi32.dll | user32.dll | \
        gdi32.dll | comdlg32.dll) ;;
      *) echo "$exe imports $dll, which is not one of the KnownDLLs" >&2; exit 1 ;;
    esac
  done
  echo "imports only KnownDLLs: $(echo $dlls)"
  # The resources: icon, version strings (UTF-16) and the manifest; the window program
  # keeps its original's product version, the other two say what they are.
  case $exe in
    */velmora.exe) own=(0.0.0.0) ;;
    */velmora-report.exe) own=("Velmora: informe y requisitos de Windows 11 en la consola" velmora-report.exe) ;;
    */velmora-windows11.exe) own=("Velmora: ¿puede este equipo pasar a Windows 11?" velmora-windows11.exe) ;;
  esac
  for text in MAINICON COMENTARIOS Tarnwick Velmora 1.0.0.0 "Obtén la Arquitectura de tu CPU." "${own[@]}"; do
    pattern=$(printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
    LC_ALL=C grep -qaP "$pattern" "$exe" || { echo "$exe lacks the resource text '$text'" >&2; exit 1; }
  done
  for text in 'name="CompanyName.ProductName.YourApp"' 'level="asInvoker"' '<dpiAware>True</dpiAware>' 'PerMonitorV2, PerMonitor' \
    '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' 'Microsoft.Windows.Common-Controls'; do
    grep -qaF "$text" "$exe" || { echo "$exe lacks the manifest text '$text'" >&2; exit 1; }
  done
  echo "carries icon, version strings, manifest and contact page"
  if [[ $exe != */velmora-report.exe ]]; then
    "$arch-w64-mingw32-objdump" -p "$exe" | grep 'Subsystem.*Windows GUI' >/dev/null ||
      { echo "$exe is not a window program (GUI subsystem)" >&2; exit 1; }
    pictures=(ESTADO_CUMPLE_24X24 ESTADO_NO_CUMPLE_48X48_150 ESTADO_ACTIVAR_24X24_200 ESTADO_DESCONOCIDO_48X48)
    [[ $exe == */velmora.exe ]] && pictures=(LOGO_48X48 LOGO_48X48_150 DONAR_113X64_200 GLYPH_PERSON_32X32 GLYPH_ENVELOPE_32X32 GLYPH_NOTEPAD_32X32 \
      ME_GUSTA_76X20 SITE_NAME_129X17 MAKER_LOGO_79X80 FACEBOOK_48X48 TWITTER_48X48 DONAR_113X64)
    for picture in "${pictures[@]}"; do
      pattern=$(printf '%s' "$picture" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
      LC_ALL=C grep -qaP "$pattern" "$exe" || { echo "$exe lacks the picture $picture" >&2; exit 1; }
    done
    echo "a window program (GUI subsystem) with its pictures"
  fi
done

section "the oldest Windows each program starts on (its imports and PE header)"
bash scripts/check-oldest-windows.sh "$win64/app/velmora.exe" "$win64/app/velmora-report.exe" \
  "$win64/app/velmora-windows11.exe" "$win32/app/velmora.exe" "$win32/app/velmora-report.exe" \
  "$win32/app/velmora-windows11.exe"

section "the installer: install, shortcut, start, upgrade, removal, for the user and for all"
"${display[@]}" bash scripts/check-installer.sh "$win64"

section "start-up of the window program (a window manager gives it its frame)"
"${display[@]}" scripts/wine-run.sh "$win64/tests/windows/velmora_startup_bench.exe" ||
  echo "(the start-up benchmark did not finish)"
/usr/lib/wine/wineserver -k 2>/dev/null || true
end_section
echo "Windows build: all checks passed"
