#!/usr/bin/env bash
# Renders the program's pictures, resources/pictures/NAME-WxH.png, from their sources,
# resources/artwork/NAME-WxH.svg, at exactly W x H pixels. Pictures listed in OPAQUE
# must come out without an alpha channel.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
if [ ${#need[@]} -gt 0 ]; then
  run=(); [ "$(id -u)" -ne 0 ] && run=(sudo)
  "${run[@]}" apt-get install -y -qq "${need[@]}"
fi

OPAQUE="me-gusta-76x20"
mkdir -p resources/pictures
for svg in resources/artwork/*.svg; do
  name=$(basename "$svg" .svg)
  size=${name##*-}
  width=${size%x*}
  height=${size#*x}
  png="resources/pictures/$name.png"
  rsvg-convert -w "$width" -h "$height" -o "$png" "$svg"
  if [[ " $OPAQUE " == *" $name "* ]]; then
    # An SVG with an opaque background renders as RGB (PNG colour type 2).
    if [ "$(od -An -tu1 -j25 -N1 "$png" | tr -d ' ')" != 2 ]; then
      echo "$svg: must have an opaque background (its picture has no alpha channel)" >&2
      exit 1
    fi
  fi
  echo "$png"
done

# The Windows program icon: one 48 x 48 image, 32 bits with alpha, stored as PNG inside
# the icon file (an ICONDIR, one ICONDIRENTRY, then the PNG).
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
png=resources/pictures/logo-48x48.png
ico=resources/windows/velmora.ico
mkdir -p resources/windows
{
  printf '\x00\x00\x01\x00\x01\x00'                 # reserved, type icon, one image
  printf '\x30\x30\x00\x00\x01\x00\x20\x00'         # 48 x 48, planes 1, 32 bits
  printf "$(le32 "$(stat -c %s "$png")")$(le32 22)"  # size of the PNG, its offset
  cat "$png"
} > "$ico"
echo "$ico"
