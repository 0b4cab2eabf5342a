#!/usr/bin/env bash
# Runs a 32-bit Windows program under the 32-bit Wine of scripts/windows32-setup.sh, in
# the prefix build-windows32/wineprefix (a 32-bit one) unless WINEPREFIX says otherwise.
#   windows32-run.sh register|unregister   the binfmt_misc entry that hands 32-bit
#                                          programs to QEMU (root; done by the checks)
#   windows32-run.sh PROGRAM.exe [ARG]...
# VELMORA_WINE32 names the setup's folder (build-windows32/wine32 by default); QEMU_CPU,
# when set, names the processor that QEMU emulates.
set -euo pipefail
# Wine names files through the Unix locale: a UTF-8 one, whatever the caller's (with
# LC_ALL=C a folder named in Cyrillic or Greek cannot be made).
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${VELMORA_WINE32:-$here/build-windows32/wine32}
entry=/proc/sys/fs/binfmt_misc/velmora-i386

case "${1:-}" in
  register)
    [ -f "$folder/ready" ] || { echo "windows32-run: run windows32-setup.sh first" >&2; exit 1; }
    [ -e /proc/sys/fs/binfmt_misc/register ] ||
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    [ -e "$entry" ] && echo -1 >"$entry"
    # i386 ELF executables and shared objects (ELF class 1, machine 3); F: QEMU is
    # opened now, so it need not be visible from inside the emulated file system.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":velmora-i386:M::$magic:$mask:$folder/qemu-i386:F" >/proc/sys/fs/binfmt_misc/register
    exit 0 ;;
  unregister)
    [ -e "$entry" ] && echo -1 >"$entry"
    exit 0 ;;
esac

export QEMU_LD_PREFIX=$folder/root
export WINEARCH=win32
export WINEPREFIX=${WINEPREFIX:-$here/build-windows32/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Wine's menu builder off: installs and shortcuts in the prefix put nothing into the
# host user's menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
export WINESERVER=/usr/lib/wine/wineserver  # the 64-bit server serves 32-bit processes
wine=$folder/root/usr/lib/wine/wine
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1 || true
  # Wine has no Consolas, the report's font: Inconsolata has its metrics.
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Consolas /d Inconsolata /f \
    >/dev/null 2>&1 || true
  "$WINESERVER" -w 2>/dev/null || true
fi
exec "$wine" "$@"
