#!/usr/bin/env bash
# The real ansible (Debian's ansible-core) gathers facts from this machine with the
# facts script, as it would from every machine of a fleet, and finds the x86-64 level
# and the Windows verdicts under ansible_local.velmora.
#   check_facts.sh FACT_SCRIPT FOLDER_OF_VELMORA_REPORT
set -euo pipefail
fact=$1
bin=$2
if ! command -v ansible >/dev/null; then
  echo "ansible is not installed (make test installs ansible-core)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/facts.d"
cp "$fact" "$work/facts.d/velmora.fact"
export PATH="$bin:$PATH" HOME="$work" ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_HOME="$work/ansible"
export ANSIBLE_NOCOLOR=1
export ANSIBLE_LOCALHOST_WARNING=False ANSIBLE_INVENTORY_UNPARSED_WARNING=False
ansible localhost -c local -i localhost, -m setup \
  -a "fact_path=$work/facts.d filter=ansible_local" >"$work/out.txt"
# "localhost | SUCCESS => {...}": the JSON after the arrow.
sed '1s/^[^{]*//' "$work/out.txt" >"$work/out.json"
/usr/bin/python3 - "$work/out.json" <<'PY'
import json, sys
result = json.load(open(sys.argv[1]))
facts = result["ansible_facts"]
velmora = facts["ansible_local"]["velmora"]
assert isinstance(velmora["x86_64_level"], int) and 0 <= velmora["x86_64_level"] <= 4, velmora
for name in ("windows_64bit", "windows_11_24h2"):
    verdict = velmora["requirements"][name]
    assert isinstance(verdict["met"], bool) and isinstance(verdict["missing"], list), verdict
print("ansible_local.velmora: x86-64-v%d, windows_11_24h2 %s" % (
    velmora["x86_64_level"], velmora["requirements"]["windows_11_24h2"]))
PY
