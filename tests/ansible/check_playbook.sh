#!/usr/bin/env bash
# The fleet playbook (docs/fleet/velmora-flota.yml) run by the real ansible-playbook over
# an inventory of four hosts on the local connection, each answering as another machine
# of the capture corpus (--desde-captura): four documents come back and the page lists
# every one.
#   check_playbook.sh PLAYBOOK VELMORA_REPORT CORPUS
set -euo pipefail
playbook=$1 report=$2 corpus=$3
if ! command -v ansible-playbook >/dev/null; then
  echo "ansible-playbook is not installed (make test installs ansible-core)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export HOME="$work" ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_HOME="$work/ansible" ANSIBLE_NOCOLOR=1
export ANSIBLE_LOCALHOST_WARNING=False ANSIBLE_INVENTORY_UNPARSED_WARNING=False
cp "$playbook" "$work/velmora-flota.yml"
{
  echo "[linux]"
  for machine in vm-uefi-sb vm-uefi-snake vm-bios qemu-user-core2-sin-popcnt; do
    echo "$machine velmora_args='[\"--desde-captura\", \"$corpus/$machine/capture.json\"]'"
  done
  echo "[all:vars]"
  echo "ansible_connection=local"
  echo "ansible_python_interpreter=/usr/bin/python3"
  echo "velmora_report=$report"
  echo "velmora_summary_report=$report"
  echo "velmora_become=false"
} >"$work/inventario"
ansible-playbook -i "$work/inventario" "$work/velmora-flota.yml" >"$work/play.log" 2>&1 ||
  { cat "$work/play.log" >&2; exit 1; }
[ "$(ls "$work/velmora-flota" | wc -l)" = 4 ] || { ls "$work/velmora-flota" >&2; exit 1; }
grep -q "^Resumen de Velmora: 4 equipos$" "$work/velmora-flota.txt" ||
  { cat "$work/velmora-flota.txt" >&2; exit 1; }
grep -q "<h2 id=\"equipos-h\">Equipos (4)</h2>" "$work/velmora-flota.html" ||
  { echo "the page does not list the four machines" >&2; exit 1; }
echo "the playbook brought 4 documents and wrote the page: $(grep -c '<tr><td data-label="Equipo">' "$work/velmora-flota.html") machines"
