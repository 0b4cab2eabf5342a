#!/usr/bin/env bash
# The Windows 11 check from Windows' own answers: velmora-report.exe --requisitos has a
# line for every requirement (Wine's stubs give "no se sabe" or their own answers) and
# --json parses, with a state for each.
#   check-windows11-answers.sh RUNNER PROGRAM.exe   (RUNNER: scripts/wine-run.sh, ...)
set -euo pipefail
run=$1 program=$2
section=$("$run" "$program" --requisitos | tr -d '\r' | sed -n '/^  Windows 11$/,$p')
echo "$section"
for label in "¿Windows 11?" "Procesador compatible" "Núcleos y velocidad" Memoria "Disco del sistema" \
  UEFI "Arranque seguro" "TPM 2.0"; do
  grep -q "^  $label *:  " <<<"$section" || { echo "no line \"$label\" in the Windows 11 section" >&2; exit 1; }
done
# The system disk is the Windows volume's total size, not its free space: Wine's C: is
# the file system under the prefix's drive_c.
total=$(df -B1 --output=size "$WINEPREFIX/drive_c" | tail -n 1 | tr -d ' ')
"$run" "$program" --json | VELMORA_DRIVE_C_BYTES=$total /usr/bin/python3 -c 'import json, os, sys
w = json.loads(sys.stdin.read())["windows11"]
disk = w["system_disk"]["system_disk_bytes"]
assert disk == int(os.environ["VELMORA_DRIVE_C_BYTES"]), (disk, os.environ["VELMORA_DRIVE_C_BYTES"])
states = {"met", "not_met", "can_enable", "unknown"}
keys = ["processor", "cores_and_speed", "memory", "system_disk", "uefi", "secure_boot", "tpm"]
bad = [k for k in keys if w[k]["state"] not in states]
assert not bad and w["verdict"] in {"capable", "capable_after_setup", "not_capable", "undetermined"}, bad
print("the JSON parses; verdict:", w["verdict"])'
# The running Windows as the kernel reports it, whatever the compatibility layer tells
# old programs: the prefix's version (winecfg's), and from Windows 7 the clean install.
running() {
  "$run" "$program" --json | /usr/bin/python3 -c 'import json, sys
print(json.loads(sys.stdin.read())["windows11"]["running_windows"]["name"])'
}
[ "$(running)" = "Windows 10" ] || { echo "the prefix's Windows 10 is named \"$(running)\"" >&2; exit 1; }
restore() { "$run" winecfg /v win10 >/dev/null 2>&1 || true; }
trap restore EXIT
"$run" winecfg /v win7 >/dev/null 2>&1
[ "$(running)" = "Windows 7" ] || { echo "the prefix's Windows 7 is named \"$(running)\"" >&2; exit 1; }
"$run" "$program" --requisitos | tr -d '\r' | tr '\n' ' ' | tr -s ' ' |
  grep -q "Desde Windows 7 no hay actualización a Windows 11: hace falta una instalación limpia" ||
  { echo "Windows 7 is not told of the clean install" >&2; exit 1; }
restore
trap - EXIT
echo "the running Windows is the kernel's: Windows 10, and Windows 7 is told of the clean install"
