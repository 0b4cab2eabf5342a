#!/usr/bin/env bash
# Checks the Debian packages that `make package` made with lintian; installs the command's
# alone (velmora-report, which must pull in no Qt) and runs it; then the window's too,
# checks the installed desktop files, and removes both again.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${PACKAGE_BUILD:-build-package}
deb=$(ls "$folder"/velmora_*.deb | head -n 1)
report_deb=$(ls "$folder"/velmora-report_*.deb | head -n 1)

for package in "$report_deb" "$deb"; do
  echo "== lintian -I --pedantic $package"
  findings=$(lintian -I --pedantic "$package" 2>&1 | grep -v '^running with root privileges' || true)
  [ -z "$findings" ] || printf '%s\n' "$findings"
  if printf '%s\n' "$findings" | grep -q '^[EW]: '; then
    echo "lintian finds errors or warnings in $package" >&2
    exit 1
  fi
  echo "no error or warning"
done
depends=$(dpkg-deb -f "$report_deb" Depends)
echo "velmora-report depends on: $depends"
if grep -qiE 'qt|font|xdg' <<<"$depends"; then
  echo "velmora-report must not depend on Qt, fonts or xdg-utils" >&2
  exit 1
fi
dpkg-deb -f "$deb" Depends | grep -q 'velmora-report (= ' ||
  { echo "velmora does not depend on velmora-report" >&2; exit 1; }
run=(); [ "$(id -u)" -ne 0 ] && run=(sudo)
export DEBIAN_FRONTEND=noninteractive

"${run[@]}" apt-get install -y -qq "./$report_deb"
/usr/bin/velmora-report --requisitos >/dev/null
/usr/share/velmora/velmora.fact | grep -q '"x86_64_level"'
[ ! -e /usr/bin/velmora ] || { echo "velmora-report brought the window" >&2; exit 1; }
"${run[@]}" apt-get install -y -qq "./$deb" "./$report_deb"
/usr/bin/velmora-report --version
/usr/bin/velmora-report --from-dump tests/fixtures/dumpbin/Asus-UX305LA.bin |
  grep -qx '  Placa Madre » ASUSTeK COMPUTER INC. UX305LA'
for file in /usr/bin/velmora /usr/bin/velmora-windows11 \
  /usr/share/applications/example.tarnwick.Velmora.desktop \
  /usr/share/applications/example.tarnwick.Velmora.Windows11.desktop \
  /usr/share/metainfo/example.tarnwick.Velmora.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/example.tarnwick.Velmora.png \
  /usr/share/icons/hicolor/scalable/apps/example.tarnwick.Velmora.svg \
  /usr/share/man/man1/velmora-report.1.gz /usr/share/man/man1/velmora.1.gz \
  /usr/share/man/man1/velmora-windows11.1.gz \
  /usr/share/doc/velmora/copyright /usr/share/doc/velmora/changelog.gz \
  /usr/share/doc/velmora-report/copyright /usr/share/doc/velmora-report/changelog.gz \
  /usr/share/velmora/velmora.fact; do
  [ -e "$file" ] || { echo "missing after install: $file" >&2; exit 1; }
done
# The Ansible facts script prints the JSON report and ends well.
/usr/share/velmora/velmora.fact | grep -q '"x86_64_level"'
# Each menu entry's command starts its window and keeps it open (offscreen here), and
# finds every library it needs.
for entry in example.tarnwick.Velmora example.tarnwick.Velmora.Windows11; do
  command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$entry.desktop")
  status=0
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d) timeout 3 "$command" || status=$?
  if [ "$status" -ne 124 ]; then
    echo "the menu entry's command '$command' ended with status $status" >&2
    exit 1
  fi
  if ldd "/usr/bin/$command" | grep -q 'not found'; then
    ldd "/usr/bin/$command" >&2
    exit 1
  fi
done

"${run[@]}" apt-get remove -y -qq velmora velmora-report
if dpkg -L velmora >/dev/null 2>&1 || dpkg -L velmora-report >/dev/null 2>&1 ||
  [ -e /usr/bin/velmora-report ]; then
  echo "velmora is still installed" >&2
  exit 1
fi
echo "packages: installed, ran and removed $report_deb and $deb"
