#!/usr/bin/env bash
# Runs a Windows program under Wine's 64-bit loader in the project's own prefix
# (build-windows64/wineprefix unless WINEPREFIX says otherwise), creating it first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build-windows64/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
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
