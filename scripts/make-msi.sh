#!/usr/bin/env bash
# Builds the Windows installer of one architecture with wixl (Debian's msitools), from
# the shipped programs in FOLDER (velmora.exe, velmora-report.exe, velmora-windows11.exe):
#   make-msi.sh x64|x86 VERSION FOLDER OUTPUT.msi
# Every code in it follows from the version and the architecture, and its times are
# SOURCE_DATE_EPOCH's, so one commit gives the same installer on every build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
arch=$1 version=$2 folder=$3 output=$4
epoch=${SOURCE_DATE_EPOCH:-0}
case $arch in
  x64) program_files=ProgramFiles64Folder win64=yes ;;
  x86) program_files=ProgramFilesFolder win64=no ;;
  *) echo "make-msi.sh: architecture x64 or x86, not '$arch'" >&2; exit 2 ;;
esac
# A name-based (SHA-1) UUID in Velmora's own namespace.
uuid() {
  local hash
  hash=$(printf '\x6f\x1b\x3c\x52\x8e\x41\x4d\x0a\x9b\x57\x2c\x94\xd3\x10\x7e\x65%s' "$1" |
    sha1sum | cut -c1-32)
  printf '%s-%s-5%s-%x%s-%s\n' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" \
    $(((0x${hash:16:1} & 0x3) | 0x8)) "${hash:17:3}" "${hash:20:12}" | tr a-f A-F
}
# The version after this one (the patch number plus one): the end, not included, of the
# versions of the other architecture's installer that this one replaces.
IFS=. read -r major minor patch <<<"$version"
next_version=$major.$minor.$((patch + 1))
# wixl takes files by relative paths: a folder of its own with everything it packs.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$folder/velmora.exe" "$folder/velmora-report.exe" "$folder/velmora-windows11.exe" \
  "$here/resources/windows/velmora.ico" \
  "$here/resources/windows/velmora.ps1" "$work/"
touch -d "@$epoch" "$work"/*  # the times stored in the cabinet
# The installed size in KiB, for "Apps & features" (ARPSIZE).
size_kib=$(( ($(cat "$work"/* | wc -c) + 1023) / 1024 ))
(cd "$work" && wixl -a "$arch" -o velmora.msi \
  -D Version="$version" -D NextVersion="$next_version" -D SizeKib="$size_kib" -D Files=. -D ProgramFiles=$program_files -D Win64=$win64 \
  -D ProductCode="$(uuid "product $version $arch")" \
  -D UpgradeCode="$(uuid "upgrade")" \
  -D ProgramsGuid="$(uuid "programs $arch")" -D MenuGuid="$(uuid "menu $arch")" \
  "$here/resources/windows/velmora.wxs")
# wixl stamps the package with a random code and the time of the build: both follow
# from the version, the architecture and SOURCE_DATE_EPOCH instead.
revision=$(msiinfo suminfo "$work/velmora.msi" | sed -n 's/^Revision number (UUID): //p')
perl "$here/scripts/msi-normalise.pl" "$work/velmora.msi" "$revision" \
  "{$(uuid "package $version $arch")}" "$epoch"
mv "$work/velmora.msi" "$output"
