"""What each machine of scripts/firmware-test.sh must have answered: the report's
hardware lines as the firmware's table holds them, every line within 61 columns, and
the Windows 11 check's verdict and states in the JSON; inside the first machine, as a
user, only what needs no root; the machine's capture replayed there and here, the same
bytes as it printed live. Writes the verdict to DIR/verdict.txt.
    firmware-check.py DIR MACHINE BOARD_MAKER BOARD_NAME PROCESSOR_VERSION"""
import json
import sys

folder, machine, maker, board, processor = sys.argv[1:6]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


text = open(f"{folder}/requisitos.txt", encoding="utf-8").read()
user = open(f"{folder}/user.txt", encoding="utf-8").read()
try:
    document = json.load(open(f"{folder}/report.json", encoding="utf-8"))
except ValueError as error:
    print(f"{machine}: the JSON does not parse: {error}", file=sys.stderr)
    sys.exit(1)
windows11 = document["windows11"]
open(f"{folder}/verdict.txt", "w").write(windows11["verdict"])

check(f"  Procesador  \u00bb {processor}\n" in text, "the processor line holds the table's string")
check(f"  Placa Madre \u00bb {maker} {board}\n" in text, "the board line holds the table's strings")
check(document["source"] == "kernel", f"the table read as root ({document['source']})")
for line in text.splitlines() + user.splitlines():
    check(len(line) <= 61, f"a line within 61 columns: {line!r}")

states = {name: windows11[name]["state"] for name in
          ("processor", "cores_and_speed", "memory", "system_disk", "uefi", "secure_boot", "tpm")}
expected = {
    "uefi-sb": ("capable", dict.fromkeys(states, "met")),
    "uefi-2023": ("capable", dict.fromkeys(states, "met")),
    "uefi-old": ("not_capable", {"processor": "not_met", "cores_and_speed": "met",
                                 "memory": "not_met", "system_disk": "not_met", "uefi": "met",
                                 "secure_boot": "met", "tpm": "not_met"}),
    # Secure Boot on with keys that are not Microsoft's: Windows would not start until the
    # factory keys are back, which the firmware setup does.
    "uefi-snake": ("capable_after_setup", {**dict.fromkeys(states, "met"),
                                           "secure_boot": "can_enable"}),
    "bios": ("not_capable", {"processor": "not_met", "cores_and_speed": "met", "memory": "met",
                             "system_disk": "met", "uefi": "not_met", "secure_boot": "not_met",
                             "tpm": "not_met"}),
}[machine]
# The machine's capture replays into what it printed live, there and on this machine;
# the JSON differs only in the host name and serial number, which the capture replaces,
# and in when it was made (a replay gives the capture's time).
def read(name):
    return open(f"{folder}/{name}", encoding="utf-8").read()


def without_host(text):
    return "\n".join(line for line in text.splitlines()
                     if '"hostname":' not in line and '"serial_number":' not in line
                     and '"made_utc":' not in line)


check(read("replay.txt") == text, "the capture replayed in the machine gives its report")
check(read("host-replay.txt") == text, "the capture replayed here gives the machine's report")
check(without_host(read("replay.json")) == without_host(read("report.json")),
      "the capture replayed in the machine gives its JSON")
check(without_host(read("host-replay.json")) == without_host(read("report.json")),
      "the capture replayed here gives the machine's JSON")
check(read("replay.json") == read("host-replay.json"), "the same JSON there and here")
check(windows11["verdict"] == expected[0], f"verdict {windows11['verdict']}, not {expected[0]}")
check(states == expected[1], f"states {states}, not {expected[1]}")

if machine == "uefi-sb":
    check(windows11["secure_boot"]["enabled"] is True, "Secure Boot on")
    check(windows11["tpm"]["version"] == "2.0", "TPM 2.0")
    check(windows11["system_disk"]["partition_style"] == "gpt", "a GPT disk")
    check(windows11["memory"]["memory_installed_bytes"] == 8 * 1024**3, "8 GB installed")
    check("  \u00bfWindows 11?          :  S\u00ed\n" in text, "the verdict line says S\u00ed")
    # As a user: the memory from /proc/meminfo, said as such; no installed size claimed.
    check("  Memoria               :  S\u00ed (al menos" in user, "the user's memory line")
    check("instalados" not in user, "no installed memory claimed without root")
    check("  Procesador compatible :  S\u00ed" in user, "the user's processor line")
elif machine == "uefi-old":
    check(windows11["secure_boot"]["enabled"] is False, "Secure Boot off (no keys)")
    check(windows11["secure_boot"]["setup_mode"] is True, "in setup mode")
    check("  Arranque seguro       :  S\u00ed (est\u00e1 desactivado, y Windows 11\n"
          "                           lo acepta as\u00ed)\n" in text, "Secure Boot off, accepted")
    check(windows11["tpm"]["version"] == "1.2", "TPM 1.2")
    check(windows11["system_disk"]["partition_style"] == "mbr", "an MBR disk")
    check(windows11["memory"]["memory_installed_bytes"] == 3 * 1024**3, "3 GB installed")
elif machine == "bios":
    check(windows11["uefi"]["firmware"] == "bios", "legacy boot")
    check(windows11["tpm"]["found"] is False, "no TPM")
    check("  TPM 2.0               :  No (no se ve ning\u00fan TPM)\n" in text,
          "the TPM line says what was seen")
    # In a virtual machine the advice is about the virtual machine's settings.
    flat = " ".join(text.split())
    check("TPM 2.0 virtual" in flat, "the advice to add a virtual TPM")
    check("firmware de la m\u00e1quina virtual a UEFI" in flat, "the advice to switch to UEFI")
    check(windows11["processor"]["family"] == 0x17 and windows11["processor"]["model"] == 1,
          "EPYC is Zen: family 17h, model 01h")

# The 2023 Secure Boot certificates, from the key databases in efivars.
certificates = windows11["secure_boot_certificates"]
expected_certificates = {
    "uefi-sb": ("not_met", "No (solo los de 2011)"),
    # Our own keys under the names of Microsoft's of 2023, enrolled in setup mode: modelled.
    "uefi-2023": ("met", "S\u00ed"),
    "uefi-snake": ("not_met", "No (el firmware no conf\u00eda en Microsoft)"),
    "uefi-old": ("not_applicable", "No aplica (el firmware no tiene claves de arranque seguro)"),
    "bios": ("not_applicable", "No aplica (arranca sin UEFI, sin arranque seguro)"),
}[machine]
check((certificates["state"], certificates["text"]) == expected_certificates,
      f"2023 certificates {certificates['state']}: {certificates['text']}")
if machine == "uefi-sb":
    check("Microsoft Corporation KEK CA 2011" in certificates["kek"], "the 2011 KEK in KEK")
    check(certificates["kek_2023"] is False and certificates["source"] == "efivars",
          "no 2023 KEK, read from efivars")
    check("  Certificados de 2023  :  No (solo los de 2011)\n" in user,
          "the certificates' line as a user too (efivars are readable by all)")

if machine == "uefi-2023":
    check(windows11["secure_boot"]["enabled"] is True, "Secure Boot on after enrolling")
    check(certificates["kek"] == ["Microsoft Corporation KEK 2K CA 2023"], "the 2023 KEK")
    check(certificates["db"] == ["Windows UEFI CA 2023", "Microsoft UEFI CA 2023",
                                 "Microsoft Option ROM UEFI CA 2023"], "db's three, in order")
    check(all(certificates[key] is True for key in ("kek_2023", "windows_uefi_ca_2023",
                                                    "microsoft_uefi_ca_2023",
                                                    "option_rom_uefi_ca_2023")),
          "each 2023 certificate present")
    check("  Certificados de 2023  :  S\u00ed\n" in text, "the certificates' line says S\u00ed")

for failure in failures:
    print(f"{machine}: expected {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
