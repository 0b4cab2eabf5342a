#!/usr/bin/env bash
# Checks the Windows build (make windows): the tests under Wine, the same report bytes as
# the Linux command for every shared SMBIOS table, system DLLs only, and the identity
# resources in both programs.
set -euo pipefail
cd "$(dirname "$0")/.."
win64=build-windows64 win32=build-windows32 linux=build
shared=${VELMORA_SHARED_DUMPS:-../shared/smbios-dumps}

echo "== tests under Wine"
(cd "$win64" && ctest --output-on-failure)

echo "== velmora-report.exe and velmora-report give the same bytes"
compared=0
for dump in "$shared"/*/raw/*.bin "$shared"/*/dumpbin/*.bin tests/fixtures/*/*.bin; do
  [ -f "$dump" ] || continue
  full=$(cd "$(dirname "$dump")" && pwd)/$(basename "$dump")
  expected=$("$linux/app/velmora-report" --from-dump "$full" | grep -v '^  Tu Linux es de ' | od -An -tx1)
  actual=$(scripts/wine-run.sh "$win64/app/velmora-report.exe" --from-dump "Z:$full" |
    grep -v '^  Tu Windows es de ' | od -An -tx1)
  if [ "$expected" != "$actual" ]; then
    echo "different report for $dump" >&2
    exit 1
  fi
  compared=$((compared + 1))
done
echo "$compared tables give the same report"

for exe in "$win64/app/velmora-report.exe" "$win32/app/velmora-report.exe"; do
  echo "== $exe"
  arch=x86_64; [[ $exe == *windows32* ]] && arch=i686
  dlls=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll | msvcrt.dll | ole32.dll | oleaut32.dll | shell32.dll | advapi32.dll | user32.dll) ;;
      *) echo "$exe needs $dll, which is not a system DLL" >&2; exit 1 ;;
    esac
  done
  echo "imports only system DLLs: $(echo $dlls)"
  # The resources: icon, version strings (UTF-16) and the manifest.
  for text in MAINICON COMENTARIOS Tarnwick Velmora 1.0.0.0 0.0.0.0 "Obtén la Arquitectura de tu CPU."; do
    pattern=$(printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
    LC_ALL=C grep -qaP "$pattern" "$exe" || { echo "$exe lacks the resource text '$text'" >&2; exit 1; }
  done
  for text in 'name="CompanyName.ProductName.YourApp"' 'level="asInvoker"' '<dpiAware>True</dpiAware>' \
    '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' 'Microsoft.Windows.Common-Controls'; do
    grep -qaF "$text" "$exe" || { echo "$exe lacks the manifest text '$text'" >&2; exit 1; }
  done
  echo "carries icon, version strings, manifest and contact page"
done
echo "Windows build: all checks passed"
