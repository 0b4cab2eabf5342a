#!/usr/bin/env bash
# The 64-bit installer under Wine, in a fresh prefix, as users install, upgrade and
# remove it. By default for the installing user alone: the three programs and the
# Ansible facts script in %LOCALAPPDATA%\Programs\Velmora, a Start-menu folder "Velmora"
# with a shortcut "Velmora" whose target exists and starts and whose working folder is
# the user's Documents, and a shortcut "Comprobar Windows 11" that starts the window
# velmora-windows11.exe; the program able to write beside itself ("JUNTO APP"), an
# entry in the installed programs with publisher, version and icon; a newer version
# replaces it (one entry left); removal takes away every file and registry key that the
# install added. Then the same for every user (ALLUSERS=1) under Program Files. Last,
# the 32-bit installer and then the 64-bit one leave one Velmora, whose removal leaves
# nothing. Only this run's processes are ended (its own prefix's), and Wine's menu
# builder is off: nothing lands in the host user's menu folders.
#   check-installer.sh [BUILD] [BUILD32]  (default: build-windows64 build-windows32; needs
#                                          a display)
set -euo pipefail
# Wine names files through the Unix locale: a UTF-8 one, whatever the caller's (with
# LC_ALL=C a folder named in Cyrillic or Greek cannot be made).
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
build=${1:-build-windows64}
build32=${2:-build-windows32}
msi=$(cd "$build/dist" && pwd)/$(cd "$build/dist" && ls velmora-*-x64.msi | head -n 1)
msi32=$(cd "$build32/dist" && pwd)/$(cd "$build32/dist" && ls velmora-*-x86.msi | head -n 1)
reader=$(cd "$build/tests/windows" && pwd)/console_reader.exe
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver
host_menus() {
  find "${XDG_DATA_HOME:-$HOME/.local/share}/applications" "$HOME/.config/menus" \
    "$HOME/Desktop" -maxdepth 4 2>/dev/null | sort || true
}
host_menus >"$work/host-menus-before"
cleanup() {
  "$server" -k 2>/dev/null || true  # this prefix's processes alone
  rm -rf "$work"
}
trap cleanup EXIT
# Whether a velmora.exe of this run's prefix runs (another run's has another prefix).
ours_running() {  # $1: the program's name, as a pattern (default velmora\.exe)
  local pid
  for pid in $(pgrep -f "${1:-velmora\.exe}" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
"$wine" wineboot -i >/dev/null 2>&1
"$server" -w
drive=$WINEPREFIX/drive_c
user_folder="users/$(id -un)"
# The shortcut in the Start menu of every user or of the installing user.
shortcut_of() {
  local place
  for place in "ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; do
    if [ -f "$drive/$place/Velmora/${1:-Velmora}.lnk" ]; then
      echo "$drive/$place/Velmora/${1:-Velmora}.lnk"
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
# The installed programs' entries named Velmora, as "key version publisher help about
# size" (a 32-bit installer's under Wow6432Node).
entries() {
  "$server" -w
  awk '/^\[Software\\\\(Wow6432Node\\\\)?Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\/ { key = $1; name = ""; v = ""; p = ""; h = ""; a = ""; z = "" }
       /^"DisplayName"="Velmora"$/ { name = 1 }
       /^"DisplayVersion"=/ { v = $0 } /^"Publisher"=/ { p = $0 }
       /^"HelpLink"=/ { h = $0 } /^"URLInfoAbout"=/ { a = $0 } /^"Size"=/ { z = $0 }
       /^$/ { if (key != "" && name) print key, v, p, h, a, z; key = "" }' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg"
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
# A file of the prefix's drive C: as Windows names it.
winepath_of() { local path=${1#"$drive"/}; echo "C:\\${path//\//\\}"; }

check_scope() {  # $1: what the installs add to msiexec's command line; $2: the programs' folder
  local scope=$1 programs=$2 windows_programs
  windows_programs="C:\\${programs//\//\\}"
  programs=$drive/$programs
  echo "== msiexec /i $(basename "$msi") /qn $scope"
  "$wine" msiexec /i "Z:$msi" /qn $scope
  "$server" -w
  shortcut=$(shortcut_of)
  [ -n "$shortcut" ] || fail "no Start-menu shortcut Velmora\\Velmora.lnk"
  for file in "$programs/velmora.exe" "$programs/velmora-report.exe" \
    "$programs/velmora-windows11.exe" "$programs/velmora.ps1"; do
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
  # "Apps & features": the help and about links, and the size (Windows Installer's
  # ARPSIZE, in KiB: Wine keeps it as "Size").
  echo "$entry" | grep -qE '"HelpLink"="https://[^"]+" "URLInfoAbout"="https://[^"]+" "Size"="[1-9][0-9]{3,}"' ||
    fail "the entry lacks its links or its size"
  icon=$(product_icon) || fail "no product icon registered, or its file is missing"
  echo "icon: $icon"
  echo "installed: both programs, the shortcut and the entry"

  echo "== the shortcut starts the window"
  "$wine" start /unix "$shortcut" &
  started=0
  for _ in $(seq 1 100); do
    if ours_running; then
      started=1
      break
    fi
    sleep 0.2
  done
  [ "$started" -eq 1 ] || fail "the shortcut did not start velmora.exe"
  "$server" -k  # ends this prefix's programs only
  "$server" -w
  echo "velmora.exe started from the shortcut"

  echo "== the shortcut \"Comprobar Windows 11\" starts the Windows 11 window"
  windows11=$(shortcut_of "Comprobar Windows 11")
  [ -n "$windows11" ] || fail "no Start-menu shortcut Velmora\\Comprobar Windows 11.lnk"
  names "$windows11" "$windows_programs\\velmora-windows11.exe" ||
    fail "the Windows 11 shortcut does not point at $windows_programs\\velmora-windows11.exe"
  "$wine" start /unix "$windows11" &
  started=0
  for _ in $(seq 1 100); do
    if ours_running 'velmora-windows11\.exe'; then
      started=1
      break
    fi
    sleep 0.2
  done
  [ "$started" -eq 1 ] || fail "the Windows 11 shortcut did not start velmora-windows11.exe"
  "$server" -k
  "$server" -w
  echo "velmora-windows11.exe started from its shortcut"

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
  # Wine's msiexec itself leaves what it always leaves (its cache folder and the keys of
  # Windows Installer's own bookkeeping); nothing of Velmora's may stay.
  nothing_left removal
  [ -z "$(entries)" ] || fail "the entry stayed in the installed programs"
  echo "removed: nothing of Velmora's left (files and registry compared with before the install)"
  [ -z "$(shortcut_of)" ] || fail "the shortcut stayed"
}

# Whether nothing of Velmora's is left compared with before the first install.
nothing_left() {
  files >"$work/files-after"
  keys >"$work/keys-after"
  left=$(comm -13 "$work/files-before" "$work/files-after"; comm -13 "$work/keys-before" "$work/keys-after")
  velmora=$(printf '%s\n' "$left" | grep -i -E 'velmora|tarnwick|Program Files.Velmora|\{[0-9A-F-]{36}\}' || true)
  if [ -n "$velmora" ]; then
    printf '%s\n' "$velmora" >&2
    fail "$1 left these behind"
  fi
}

files >"$work/files-before"
keys >"$work/keys-before"
check_scope "" "$user_folder/AppData/Local/Programs/Velmora"
[ ! -e "$drive/Program Files/Velmora" ] || fail "a per-user install wrote to Program Files"
check_scope ALLUSERS=1 "Program Files/Velmora"

echo "== the 32-bit installer, then the 64-bit one: one Velmora"
"$wine" msiexec /i "Z:$msi32" /qn
"$server" -w
[ "$(entries | grep -c .)" -eq 1 ] || fail "the 32-bit installer did not leave one entry"
"$wine" msiexec /i "Z:$msi" /qn
"$server" -w
entry=$(entries)
echo "$entry"
[ "$(echo "$entry" | grep -c .)" -eq 1 ] || fail "both installers stay registered"
[ -f "$drive/$user_folder/AppData/Local/Programs/Velmora/velmora.exe" ] ||
  fail "the programs went when the 64-bit installer replaced the 32-bit one"
"$wine" msiexec /x "Z:$msi" /qn
"$server" -w
[ -z "$(entries)" ] || fail "an entry stayed after removing the 64-bit installer"
nothing_left "removing the 64-bit installer after the 32-bit one"
echo "one Velmora after both installers, and nothing left after its removal"

host_menus >"$work/host-menus-after"
cmp -s "$work/host-menus-before" "$work/host-menus-after" ||
  fail "the installs changed the host's menu folders: $(comm -13 "$work/host-menus-before" "$work/host-menus-after")"
echo "the host user's menu folders are as they were"
