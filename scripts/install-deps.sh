#!/usr/bin/env bash
# Installs the Debian packages that a task needs, but only those that are missing. Runs
# apt-get as root, or through sudo.
#   install-deps.sh GROUP...   with GROUP: run test m32 fuzz package bench firmware windows
#                              release
set -euo pipefail

declare -A groups=(
  [run]="cmake ninja-build g++ make pkg-config librsvg2-bin qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-inconsolata fonts-dejavu-core nlohmann-json3-dev libssl-dev"
  [test]="libgtest-dev libbenchmark-dev chromium valgrind desktop-file-utils appstream qemu-user ansible-core xvfb xauth at-spi2-core python3-pyatspi dbus clang-format strace"
  [m32]="g++-multilib qemu-user"
  [fuzz]="clang libclang-rt-14-dev"
  [package]="dpkg-dev lintian"
  [bench]="valgrind dmidecode bc"
  [firmware]="qemu-system-x86 ovmf swtpm swtpm-tools busybox-static fdisk e2fsprogs binutils efitools openssl"
  [release]="osslsigncode apt-utils gnupg zip msitools openssl"
  [windows]="g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 xvfb xauth openbox x11-utils wixl msitools zip librsvg2-bin"
)

wanted=()
for group in "${@:-run}"; do
  [ -n "${groups[$group]+x}" ] || { echo "install-deps.sh: unknown group '$group'" >&2; exit 2; }
  wanted+=(${groups[$group]})
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Instalando paquetes que faltan: ${missing[*]}"
run=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Hace falta ser root o tener sudo para instalar: ${missing[*]}" >&2; exit 1; }
  run=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
