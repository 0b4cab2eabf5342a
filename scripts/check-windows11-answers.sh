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
# old programs: the prefix set to Windows 10 (where a "No" names its extended security
# updates) and to Windows 7 (a clean install); then back to the prefix's own version.
running() {
  "$run" "$program" --json | /usr/bin/python3 -c 'import json, sys
w = json.loads(sys.stdin.read())["windows11"]
print(w["running_windows"]["name"] + "|" + w["verdict"])'
}
flat_section() { "$run" "$program" --requisitos | tr -d '\r' | tr '\n' ' ' | tr -s ' '; }
# The prefix's own version first, to be put back (Debian's Wine answers Windows 7).
case $("$run" cmd /c ver | tr -d '\r') in
  *" 6.1."*) own=win7 ;;
  *" 6.2."*) own=win8 ;;
  *" 6.3."*) own=win81 ;;
  *) own=win10 ;;
esac
restore() { "$run" winecfg /v "$own" >/dev/null 2>&1 || true; }
trap restore EXIT
"$run" winecfg /v win10 >/dev/null 2>&1
IFS="|" read -r name verdict < <(running)
[ "$name" = "Windows 10" ] || { echo "the prefix's Windows 10 is named \"$name\"" >&2; exit 1; }
# Wine's Windows 10 is build 18362 (1903): after a "No" it is told that ESU covers 22H2
# alone; no other answer names ESU.
if [ "$verdict" = not_capable ]; then
  flat_section | grep -q "solo cubren Windows 10 22H2" ||
    { echo "Windows 10 1903 after a \"No\" is not told that ESU needs 22H2" >&2; exit 1; }
else
  ! flat_section | grep -q "ESU" || { echo "ESU named without a \"No\"" >&2; exit 1; }
fi
"$run" winecfg /v win7 >/dev/null 2>&1
IFS="|" read -r name verdict < <(running)
[ "$name" = "Windows 7" ] || { echo "the prefix's Windows 7 is named \"$name\"" >&2; exit 1; }
# Told once: by the running Windows' note, or on a 32-bit one by the 32-bit line alone.
clean=$(flat_section | grep -o -e "Desde Windows 7 no hay actualización a Windows 11: hace falta una instalación limpia" \
  -e "Windows 11 solo existe en 64 bits" | wc -l)
[ "$clean" = 1 ] || { echo "Windows 7 is told of the clean install $clean times" >&2; exit 1; }
restore
trap - EXIT

# Windows 11 and 10 as their registries name them (without a Version of Wine's own,
# RtlGetVersion takes CurrentVersion and CurrentBuildNumber from the registry): the
# section's "Tu Windows" names product, edition, version and build, and the JSON the day
# its updates end (Microsoft's lifecycle pages). The prefix's values are put back. The
# program asks the same Wine server that `reg` wrote to (the checks keep one running):
# no wait for it to end, which a server kept running never does.
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
value() { "$run" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n {print $3}'; }
saved_version=$(value CurrentVersion) saved_build=$(value CurrentBuildNumber)
"$run" reg delete 'HKCU\Software\Wine' /v Version /f >/dev/null 2>&1 || true
put_back() {
  "$run" reg add "$key" /v CurrentVersion /d "$saved_version" /f >/dev/null 2>&1 || true
  "$run" reg add "$key" /v CurrentBuildNumber /d "$saved_build" /f >/dev/null 2>&1 || true
  "$run" reg add "$key" /v CurrentBuild /d "$saved_build" /f >/dev/null 2>&1 || true
  for name in DisplayVersion EditionID UBR InstallationType; do
    "$run" reg delete "$key" /v "$name" /f >/dev/null 2>&1 || true
  done
}
trap put_back EXIT
for release in "26100|24H2|Professional|Windows 11 Pro 24H2|2026-10-13" \
  "26200|25H2|Core|Windows 11 Home 25H2|2027-10-12" "19045|22H2|Professional|Windows 10 Pro 22H2|2025-10-14"; do
  IFS="|" read -r build display edition named until <<<"$release"
  "$run" reg add "$key" /v CurrentVersion /d 10.0 /f >/dev/null
  "$run" reg add "$key" /v CurrentBuildNumber /d "$build" /f >/dev/null
  "$run" reg add "$key" /v CurrentBuild /d "$build" /f >/dev/null
  "$run" reg add "$key" /v DisplayVersion /d "$display" /f >/dev/null
  "$run" reg add "$key" /v EditionID /d "$edition" /f >/dev/null
  "$run" reg add "$key" /v InstallationType /d Client /f >/dev/null
  "$run" reg add "$key" /v UBR /t REG_DWORD /d 2605 /f >/dev/null
  flat_section | grep -qF "Tu Windows : $named ($build.2605," ||
    { flat_section >&2; echo "the registry's $named is not named so" >&2; exit 1; }
  got=$("$run" "$program" --json | /usr/bin/python3 -c 'import json, sys
w = json.loads(sys.stdin.read())["windows11"]
r = w["running_windows"]
# On Windows 11 the question is its next versions, never whether to move to it.
q = "next" if "próximas versiones" in w["question"] else "move"
print(r["product"] + " " + r["edition"] + " " + r["display_version"] + "|" + r["updates_until"] + "|" + q)')
  question=move
  case $named in "Windows 11"*) question=next ;; esac
  [ "$got" = "$named|$until|$question" ] ||
    { echo "the JSON says \"$got\", not \"$named|$until|$question\"" >&2; exit 1; }
  echo "$named ($build.2605): updates until $until"
done
put_back
trap - EXIT

# Windows' record of its Secure Boot certificate update, written into the prefix as
# Microsoft's KB5068202 names it (status InProgress, AvailableUpdates left at 0x4004: the
# KEK alone, waiting for one the maker signs): the JSON carries each value, the state
# and its badge, and why the System log's events are unknown (Wine's event log API
# answers no query).
servicing='HKLM\SYSTEM\CurrentControlSet\Control\SecureBoot\Servicing'
trap '"$run" reg delete "$servicing" /f >/dev/null 2>&1 || true' EXIT
"$run" reg add "$servicing" /v UEFICA2023Status /d InProgress /f >/dev/null
"$run" reg add "$servicing" /v AvailableUpdates /t REG_DWORD /d 0x4004 /f >/dev/null
"$run" reg add "$servicing" /v UEFICA2023Error /t REG_DWORD /d 0 /f >/dev/null
"$run" "$program" --json | /usr/bin/python3 -c 'import json, sys
s = json.loads(sys.stdin.read())["windows11"]["secure_boot_certificates"]["servicing"]
got = (s["status"], s["available_updates"], s["error"], s["state"], s["windows_security_badge"], s["event"])
assert got == ("InProgress", 0x4004, 0, "waiting_for_makers_kek", "yellow", None), got
assert s["event_unknown"].startswith("el registro de eventos no ha respondido"), s["event_unknown"]
print("the servicing record read back:", s["state"], "/", s["event_unknown"])'
"$run" reg delete "$servicing" /f >/dev/null
trap - EXIT
echo "the running Windows is the kernel's: Windows 10, told of ESU only after a \"No\"; Windows 7, of the clean install once"
