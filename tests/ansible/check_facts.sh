#!/usr/bin/env bash
# The real ansible (Debian's ansible-core) gathers facts from this machine with the
# facts script, as it would from every machine of a fleet: with the program, the x86-64
# level and the Windows verdicts under ansible_local.velmora; with a table that cannot be
# read, the program's own document with its "error"; with the program missing, or
# ending in a way it does not document, ansible_local.velmora.error saying so.
#   check_facts.sh FACT_SCRIPT_TEMPLATE VELMORA_REPORT
set -euo pipefail
template=$1
report=$2
if ! command -v ansible >/dev/null; then
  echo "ansible is not installed (make test installs ansible-core)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Ansible needs a UTF-8 locale, whatever the caller's (LC_ALL=C is common in CI).
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export HOME="$work" ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_HOME="$work/ansible"
export ANSIBLE_NOCOLOR=1
export ANSIBLE_LOCALHOST_WARNING=False ANSIBLE_INVENTORY_UNPARSED_WARNING=False
# The script may not find the program through PATH: a decoy there must not be run.
mkdir "$work/decoy"
printf '#!/bin/sh\necho "{\\"decoy\\": true}"\n' >"$work/decoy/velmora-report"
chmod +x "$work/decoy/velmora-report"
export PATH="$work/decoy:$PATH"

# The facts that ansible gathers with the script calling `program`.
gather() {
  local program=$1 name=$2
  mkdir -p "$work/$name/facts.d"
  sed "s|@VELMORA_REPORT@|$program|" "$template" >"$work/$name/facts.d/velmora.fact"
  chmod +x "$work/$name/facts.d/velmora.fact"
  ansible localhost -c local -i localhost, -m setup \
    -a "fact_path=$work/$name/facts.d filter=ansible_local" >"$work/$name/out.txt"
  # "localhost | SUCCESS => {...}": the JSON after the arrow.
  sed '1s/^[^{]*//' "$work/$name/out.txt" >"$work/$name/out.json"
}

# A program that dies as a crashing one would, and one that ends with an undocumented
# status after saying why.
mkdir "$work/programs"
printf '#!/bin/sh\nkill -SEGV $$\n' >"$work/programs/crashing"
printf '#!/bin/sh\necho "sin memoria" >&2\nexit 3\n' >"$work/programs/failing"
chmod +x "$work/programs/crashing" "$work/programs/failing"
# The real program on a machine whose table cannot be read: its own document with its
# "error", and the documented status 1.
printf '#!/bin/sh\nexec "%s" --from-dump "%s/no-table.bin" "$@"\n' "$report" "$work" \
  >"$work/programs/unreadable"
chmod +x "$work/programs/unreadable"
status=0
"$work/programs/unreadable" --json >"$work/unreadable.json" 2>/dev/null || status=$?
[ "$status" = 1 ] || { echo "an unreadable table ends with status $status, not 1" >&2; exit 1; }

gather "$report" working
gather "$work/missing/velmora-report" missing
gather "$work/programs/crashing" crashing
gather "$work/programs/failing" failing
gather "$work/programs/unreadable" unreadable

# The docs' condition holds on a capable machine's facts and survives the error
# document's (no windows11 there): a play with it runs on both without failing.
when=$(sed -n "s/^when: \(.*\)$/\1/p" "$(dirname "$0")/../../docs/report.md" | head -n 1)
[ -n "$when" ] || { echo "no 'when:' condition in docs/report.md" >&2; exit 1; }
for name in working missing; do
  cat >"$work/play-$name.yml" <<YAML
- hosts: localhost
  connection: local
  gather_facts: false
  tasks:
    - setup:
        fact_path: $work/$name/facts.d
        filter: ansible_local
    - debug:
        msg: "capable"
      when: $when
YAML
  ansible-playbook -i localhost, "$work/play-$name.yml" >"$work/play-$name.txt" ||
    { cat "$work/play-$name.txt" >&2; echo "the docs' condition fails on the $name facts" >&2; exit 1; }
done
echo "the docs' condition evaluates on a working machine's facts and on the error document"

/usr/bin/python3 - "$work" "$report" <<'PY'
import json, sys
work, report = sys.argv[1], sys.argv[2]
def facts(name):
    return json.load(open(f"{work}/{name}/out.json"))["ansible_facts"]["ansible_local"]["velmora"]
velmora = facts("working")
assert "decoy" not in velmora, velmora
assert isinstance(velmora["x86_64_level"], int) and 0 <= velmora["x86_64_level"] <= 4, velmora
for name in ("windows_64bit", "windows_11_24h2"):
    verdict = velmora["requirements"][name]
    assert isinstance(verdict["met"], bool) and isinstance(verdict["missing"], list), verdict
windows11 = velmora["windows11"]
assert windows11["verdict"] in ("capable", "capable_after_setup", "not_capable", "undetermined"), windows11
for name in ("processor", "cores_and_speed", "memory", "system_disk", "uefi", "secure_boot", "tpm"):
    assert windows11[name]["state"] in ("met", "not_met", "can_enable", "unknown"), (name, windows11)
print("ansible_local.velmora: x86-64-v%d, windows_11_24h2 %s, windows11 %s" % (
    velmora["x86_64_level"], velmora["requirements"]["windows_11_24h2"], windows11["verdict"]))
expected = {
    "missing": "velmora-report no está instalado en %s/missing/velmora-report" % work,
    "crashing": "velmora-report terminó por la señal 11",
    "failing": "velmora-report terminó con el estado 3: sin memoria",
}
printed = json.load(open(f"{work}/unreadable.json"))
assert printed["error"] and printed["error"].startswith("No se puede abrir"), printed
# A dump describes another machine: no Windows 11 check of this one in it.
gathered = facts("unreadable")
assert gathered["windows11"] is None and printed["windows11"] is None, gathered
# The same but for when each was made.
assert gathered.pop("made_utc") and printed.pop("made_utc"), (gathered, printed)
assert gathered == printed, (gathered, printed)
print("ansible_local.velmora.error (unreadable table): %s" % printed["error"])
for name, error in expected.items():
    got = facts(name)
    assert got == {"error": error}, (name, got)
    print("ansible_local.velmora.error (%s): %s" % (name, got["error"]))
PY
