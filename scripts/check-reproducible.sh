#!/usr/bin/env bash
# Builds the last commit twice, in two folders of different names and depths, and
# compares what users get: the Debian package (and its debug package), the two Linux
# programs, and for both Windows architectures the two stripped programs, the installer
# and the zip. Prints each file's SHA-256; fails when any pair differs.
#   check-reproducible.sh          both builds made here, side by side
#   check-reproducible.sh --reuse  the first build is this tree's own (build-package,
#                                  build-windows64, build-windows32, as make package and
#                                  make windows left them: CI's), so only the second is
#                                  made; the tree must be the last commit, unchanged
set -euo pipefail
cd "$(dirname "$0")/.."
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reuse=0
[ "${1:-}" = --reuse ] && reuse=1

build() {
  local top=$1
  git clone -q "$PWD" "$top"
  cd "$top"
  bash scripts/build-package.sh build-package >/dev/null
  for arch in x86_64 i686; do
    local folder=build-windows64
    [ "$arch" = i686 ] && folder=build-windows32
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$arch-w64-mingw32.cmake" -DVELMORA_BUILD_GUI=ON \
      -DVELMORA_BUILD_TESTS=OFF >/dev/null
    cmake --build "$folder" --target velmora_dist >/dev/null
  done
}

if [ "$reuse" -eq 1 ]; then
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "check-reproducible.sh --reuse: the tree differs from the last commit" >&2
    exit 1
  fi
  sides=("$PWD" "$work/second-build/somewhere/deeper/velmora")
  mkdir -p "$(dirname "${sides[1]}")"
  (build "${sides[1]}") >"$work/build-1.log" 2>&1 || {
    tail -n 30 "$work/build-1.log" >&2
    echo "the second build failed" >&2
    exit 1
  }
else
  sides=("$work/a/velmora" "$work/second-build/somewhere/deeper/velmora")
  for i in 0 1; do
    mkdir -p "$(dirname "${sides[$i]}")"
    (build "${sides[$i]}") >"$work/build-$i.log" 2>&1 &
  done
  failed=0
  for job in $(jobs -p); do
    wait "$job" || failed=1
  done
  if [ "$failed" -ne 0 ]; then
    tail -n 30 "$work"/build-*.log >&2 || true
    echo "a build failed" >&2
    exit 1
  fi
fi

echo "Built twice from $(git rev-parse --short HEAD) (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH):"
echo "  ${sides[0]}"
echo "  ${sides[1]}"
different=0
cd "${sides[0]}"
for file in build-package/velmora_*.deb build-package/velmora-dbgsym_*.ddeb \
  build-package/velmora-report_*.deb build-package/velmora-report-dbgsym_*.ddeb \
  build-package/app/velmora build-package/app/velmora-report build-package/app/velmora-windows11 \
  build-windows64/dist/velmora.exe build-windows64/dist/velmora-report.exe \
  build-windows64/dist/velmora-windows11.exe \
  build-windows64/dist/velmora-*.msi build-windows64/dist/velmora-*.zip \
  build-windows32/dist/velmora.exe build-windows32/dist/velmora-report.exe \
  build-windows32/dist/velmora-windows11.exe \
  build-windows32/dist/velmora-*.msi build-windows32/dist/velmora-*.zip; do
  a=$(sha256sum "${sides[0]}/$file" | cut -d' ' -f1)
  b=$(sha256sum "${sides[1]}/$file" | cut -d' ' -f1)
  if [ "$a" = "$b" ]; then
    printf '  same       %s  %s\n' "$a" "$file"
  else
    printf '  DIFFERENT  %s  %s\n             %s\n' "$a" "$file" "$b"
    different=1
    if command -v diffoscope >/dev/null; then
      diffoscope "${sides[0]}/$file" "${sides[1]}/$file" | head -n 40 || true
    fi
  fi
done
if [ "$different" -ne 0 ]; then
  echo "the two builds differ" >&2
  exit 1
fi
echo "every artefact is byte-identical"
