#!/usr/bin/env bash
# The 64-bit installer under Wine, in a fresh prefix, as a user installs, upgrades and
# removes it: a quiet install puts both programs under Program Files, a Start-menu
# shortcut "Velmora" whose target exists and starts, and an entry in the installed
# programs with publisher, version and icon; a newer version replaces it (one entry
# left); removal takes away every file and registry key that the install added.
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
programs="$drive/Program Files/Velmora"
# The Start menu of every user (Windows, for this per-machine installer), or the
# installing user's (where Wine's msiexec puts it).
shortcut_of() {
  local place
  for place in "ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; do
    if [ -f "$drive/$place/Velmora.lnk" ]; then
      echo "$drive/$place/Velmora.lnk"
      return
    fi
  done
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
       /^$/ { if (key != "" && name) print key, v, p; key = "" }' "$WINEPREFIX/system.reg"
}
# The installed product's icon, as Windows Installer registers it (ProductIcon, which
# the list of installed programs shows), when its file is there.
product_icon() {
  local icon
  icon=$(sed -n 's/^"ProductIcon"="C:\\\\\(.*velmora\.ico\)"$/\1/p' "$WINEPREFIX/system.reg" | head -n 1)
  [ -n "$icon" ] && [ -f "$drive/${icon//\\\\//}" ] && echo "$icon"
}
fail() { echo "installer: $*" >&2; exit 1; }

files >"$work/files-before"
keys >"$work/keys-before"

echo "== msiexec /i $(basename "$msi") /qn"
"$wine" msiexec /i "Z:$msi" /qn
"$server" -w
shortcut=$(shortcut_of)
[ -n "$shortcut" ] || fail "no Start-menu shortcut Velmora.lnk"
for file in "$programs/velmora.exe" "$programs/velmora-report.exe"; do
  [ -f "$file" ] || fail "missing after install: ${file#"$drive"/}"
done
# The shortcut's target, as the link file names it (UTF-16 or ANSI).
target='C:\Program Files\Velmora\velmora.exe'
utf16=$(printf '%s' "$target" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
LC_ALL=C grep -qaF "$target" "$shortcut" || LC_ALL=C grep -qaP "$utf16" "$shortcut" ||
  fail "the shortcut does not point at $target"
"$wine" "$programs/velmora-report.exe" --version | grep -q "velmora-report" ||
  fail "velmora-report.exe does not run"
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
bash scripts/make-msi.sh x64 9.9.9 "$build/dist" "$newer"
"$wine" msiexec /i "Z:$newer" /qn
"$server" -w
entry=$(entries)
echo "$entry"
[ "$(echo "$entry" | grep -c .)" -eq 1 ] || fail "the older version's entry stayed"
echo "$entry" | grep -q '"DisplayVersion"="9.9.9"' || fail "the newer version is not the one installed"
[ -f "$programs/velmora.exe" ] || fail "the programs went with the upgrade"
echo "the newer version replaced the older"

echo "== msiexec /x /qn"
"$wine" msiexec /x "Z:$newer" /qn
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
