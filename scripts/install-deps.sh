#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Velmora need, but only
# those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config
  qt6-base-dev fonts-inconsolata fonts-dejavu-core
  chromium
  libgtest-dev libbenchmark-dev
  g++-multilib
  clang libclang-rt-14-dev
  valgrind desktop-file-utils appstream dpkg-dev
  qemu-user g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64)

missing=()
for package in "${packages[@]}"; do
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
