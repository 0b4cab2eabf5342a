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
