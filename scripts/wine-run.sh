#!/usr/bin/env bash
# Runs a Windows program under Wine's 64-bit loader in the project's own prefix
# (build-windows64/wineprefix unless WINEPREFIX says otherwise), creating it first.
set -euo pipefail
# Wine names files through the Unix locale: a UTF-8 one, whatever the caller's (with
# LC_ALL=C a folder named in Cyrillic or Greek cannot be made).
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build-windows64/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Wine's menu builder off: installs and shortcuts in the prefix put nothing into the
# host user's menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1 || true
  # Wine has no Consolas, the report's font: Inconsolata has its metrics.
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Consolas /d Inconsolata /f \
    >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
fi
exec "$wine" "$@"
