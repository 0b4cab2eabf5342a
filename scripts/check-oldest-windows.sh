#!/usr/bin/env bash
# The oldest Windows each program starts on: every function it imports must be in
# scripts/windows-api-minimums.txt and exist on Windows Vista SP2 and on Windows 7 SP1
# without updates, and its PE header's subsystem and system versions must not ask for a
# newer Windows than Vista (the loader refuses a program whose subsystem version is above
# its own). Prints, for each program, the oldest Windows and the imports that set it.
#   check-oldest-windows.sh PROGRAM.exe...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
minimums=$here/windows-api-minimums.txt
declare -A rank=([2000]=1 [xp]=2 [vista]=3 [7]=4 [7+KB2533623]=5)
declare -A name=([1]="Windows 2000" [2]="Windows XP" [3]="Windows Vista" [4]="Windows 7"
  [5]="Windows 7 with KB2533623")
floor=3 # Windows Vista: the oldest that the programs' manifest declares
fail() {
  echo "check-oldest-windows: $*" >&2
  exit 1
}

declare -A oldest=()
while read -r dll function windows; do
  [[ -z $dll || $dll == \#* ]] && continue
  [ -n "${rank[$windows]:-}" ] || fail "unknown Windows '$windows' for $dll $function in $minimums"
  oldest["$dll $function"]=${rank[$windows]}
done <"$minimums"

for exe in "$@"; do
  case $(objdump -f "$exe" 2>/dev/null | sed -n 's/^architecture: \([^,]*\).*/\1/p') in
    i386) arch=i686 ;;
    *) arch=x86_64 ;;
  esac
  header=$("$arch-w64-mingw32-objdump" -p "$exe")
  imports=$(awk -F'\t' '/DLL Name:/ { split($2, a, " "); dll = tolower(a[3]) }
    /^\t[0-9a-f]+\t/ { n = split($3, b, " "); print dll, b[n] }' <<<"$header" | sort -u)
  [ -n "$imports" ] || fail "$exe: no imports found"
  highest=0 setters=()
  while read -r dll function; do
    level=${oldest["$dll $function"]:-}
    [ -n "$level" ] || fail "$exe imports $dll $function, which $minimums does not list: add it with the oldest Windows that Microsoft's documentation gives"
    if ((level > highest)); then
      highest=$level setters=("$function")
    elif ((level == highest)); then
      setters+=("$function")
    fi
  done <<<"$imports"
  ((highest <= floor)) || fail "$exe needs ${name[$highest]} (${setters[*]}): it would not start on Windows Vista SP2 or Windows 7 SP1 without updates; look such a function up at run time (GetProcAddress)"
  for field in Subsystem OSystem; do
    version=$(sed -n "s/^Major${field}Version\s*//p" <<<"$header").$(sed -n "s/^Minor${field}Version\s*//p" <<<"$header")
    [ "${version%%.*}" -lt 6 ] || [ "$version" = 6.0 ] ||
      fail "$exe: its ${field} version $version asks for a Windows newer than Vista"
  done
  subsystem=$(sed -n 's/^MajorSubsystemVersion\s*//p' <<<"$header").$(sed -n 's/^MinorSubsystemVersion\s*//p' <<<"$header")
  echo "$exe ($arch): starts on ${name[$highest]} and later ($(wc -l <<<"$imports") imports, the newest: ${setters[*]}; subsystem version $subsystem)"
done
