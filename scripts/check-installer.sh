#!/usr/bin/env bash
# The 64-bit installer under Wine, in a fresh prefix, as users install, upgrade and
# remove it. By default for the installing user alone: both programs in
# %LOCALAPPDATA%\Programs\Velmora, a shortcut "Velmora" in the user's Start menu whose
# target exists and starts and whose working folder is the user's Documents, the program
# able to write beside itself ("JUNTO APP"), an entry in the installed programs with
# publisher, version and icon; a newer version replaces it (one entry left); removal
# takes away every file and registry key that the install added. Then the same for every
# user (ALLUSERS=1) under Program Files.
#   check-installer.sh [BUILD]    (default: build-windows64; needs a display)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows64}
msi=$(cd "$build/dist" && pwd)/$(cd "$build/dist" && ls velmora-*-x64.msi | head -n 1)
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver
cleanup() {
  "$server" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$wine" wineboot -i >/dev/null 2>&1
"$server" -w
drive=$WINEPREFIX/drive_c
user_folder="users/$(id -un)"
# The shortcut in the Start menu of every user or of the installing user.
shortcut_of() {
  local place
  for place in "ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; do
    if [ -f "$drive/$place/Velmora.lnk" ]; then
      echo "$drive/$place/Velmora.lnk"
      return
    fi
  done
}
# Whether the link file names the Windows path $2 (UTF-16 or ANSI).
names() {
  local utf16
  utf16=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
  LC_ALL=C grep -qaF "$2" "$1" || LC_ALL=C grep -qaP "$utf16" "$1"
}

# What the prefix holds: its files (but the temporary ones) and its registry keys.
files() { (cd "$drive" && find . -path './users/*/Temp' -prune -o -print | grep -v '/Temp/' | sort); }
keys() { cat "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' | sort; }
# The installed programs' entries named Velmora, as "key version publisher".
entries() {
  "$server" -w
  awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\/ { key = $1; name = ""; v = ""; p = "" }
       /^"DisplayName"="Velmora"$/ { name = 1 }
       /^"DisplayVersion"=/ { v = $0 } /^"Publisher"=/ { p = $0 }
       /^$/ { if (key != "" && name) print key, v, p; key = "" }' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg"
}
# The installed product's icon, as Windows Installer registers it (ProductIcon, which
# the list of installed programs shows), when its file is there.
product_icon() {
  local icon
  icon=$(sed -n 's/^"ProductIcon"="C:\\\\\(.*velmora\.ico\)"$/\1/p' "$WINEPREFIX/system.reg" \
    "$WINEPREFIX/user.reg" | head -n 1)
  [ -n "$icon" ] && [ -f "$drive/${icon//\\\\//}" ] && echo "$icon"
}
fail() { echo "installer: $*" >&2; exit 1; }

check_scope() {  # $1: what the installs add to msiexec's command line; $2: the programs' folder
  local scope=$1 programs=$2 windows_programs
  windows_programs="C:\\${programs//\//\\}"
  programs=$drive/$programs
  echo "== msiexec /i $(basename "$msi") /qn $scope"
  "$wine" msiexec /i "Z:$msi" /qn $scope
  "$server" -w
  shortcut=$(shortcut_of)
  [ -n "$shortcut" ] || fail "no Start-menu shortcut Velmora.lnk"
  for file in "$programs/velmora.exe" "$programs/velmora-report.exe"; do
    [ -f "$file" ] || fail "missing after install: ${file#"$drive"/}"
  done
  names "$shortcut" "$windows_programs\\velmora.exe" ||
    fail "the shortcut does not point at $windows_programs\\velmora.exe"
  documents="C:\\users\\$(id -un)\\Documents"
  names "$shortcut" "$documents" || fail "the shortcut does not start in $documents"
  "$wine" "$programs/velmora-report.exe" --version | grep -q "velmora-report" ||
    fail "velmora-report.exe does not run"
  # "JUNTO APP": the program's own folder takes its report.
  "$wine" "$programs/velmora-report.exe" --output "$windows_programs\\informe.txt" ||
    fail "the program cannot write beside itself"
  [ -s "$programs/informe.txt" ] || fail "no report beside the program"
  rm "$programs/informe.txt"
  entry=$(entries)
  echo "$entry"
  [ "$(echo "$entry" | grep -c .)" -eq 1 ] || fail "not one entry in the installed programs"
  echo "$entry" | grep -q "\"DisplayVersion\"=\"$version\" \"Publisher\"=\"Tarnwick\"" ||
    fail "the entry lacks its version or publisher"
  icon=$(product_icon) || fail "no product icon registered, or its file is missing"
  echo "icon: $icon"
  echo "installed: both programs, the shortcut and the entry"

  echo "== the shortcut starts the window"
  "$wine" start /unix "$shortcut" &
  started=0
  for _ in $(seq 1 100); do
    if pgrep -f 'Velmora.velmora\.exe' >/dev/null; then
      started=1
      break
    fi
    sleep 0.2
  done
  [ "$started" -eq 1 ] || fail "the shortcut did not start velmora.exe"
  sleep 2
  pkill -f 'Velmora.velmora\.exe' || true
  "$server" -w
  echo "velmora.exe started from the shortcut"

  echo "== upgrade to a newer version"
  newer=$work/velmora-9.9.9-x64.msi
  [ -f "$newer" ] || bash scripts/make-msi.sh x64 9.9.9 "$build/dist" "$newer"
  "$wine" msiexec /i "Z:$newer" /qn $scope
  "$server" -w
  entry=$(entries)
  echo "$entry"
  [ "$(echo "$entry" | grep -c .)" -eq 1 ] || fail "the older version's entry stayed"
  echo "$entry" | grep -q '"DisplayVersion"="9.9.9"' || fail "the newer version is not the one installed"
  [ -f "$programs/velmora.exe" ] || fail "the programs went with the upgrade"
  echo "the newer version replaced the older"

  echo "== msiexec /x /qn"
  "$wine" msiexec /x "Z:$newer" /qn $scope
  "$server" -w
  files >"$work/files-after"
  keys >"$work/keys-after"
  left=$(comm -13 "$work/files-before" "$work/files-after"; comm -13 "$work/keys-before" "$work/keys-after")
  # Wine's msiexec itself leaves what it always leaves (its cache folder and the keys of
  # Windows Installer's own bookkeeping); nothing of Velmora's may stay.
  velmora=$(printf '%s\n' "$left" | grep -i -E 'velmora|tarnwick|Program Files.Velmora|\{[0-9A-F-]{36}\}' || true)
  if [ -n "$velmora" ]; then
    printf '%s\n' "$velmora" >&2
    fail "removal left these behind"
  fi
  [ -z "$(entries)" ] || fail "the entry stayed in the installed programs"
  echo "removed: nothing of Velmora's left (files and registry compared with before the install)"
  [ -z "$(shortcut_of)" ] || fail "the shortcut stayed"
}

files >"$work/files-before"
keys >"$work/keys-before"
check_scope "" "$user_folder/AppData/Local/Programs/Velmora"
[ ! -e "$drive/Program Files/Velmora" ] || fail "a per-user install wrote to Program Files"
check_scope ALLUSERS=1 "Program Files/Velmora"
