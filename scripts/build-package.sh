#!/usr/bin/env bash
# Builds the Debian package (velmora_VERSION_ARCH.deb, and velmora-dbgsym as a .ddeb) in
# its own folder, with Debian's build flags (dpkg-buildflags, every hardening feature:
# stack protector, fortify, PIE, relro, bind-now) and the time of the last commit.
#   build-package.sh [FOLDER]    (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
mkdir -p "$build"
build=$(cd "$build" && pwd)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The build maps the source and build folders out of the programs itself.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DVELMORA_WERROR=ON \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build"
(cd "$build" && cpack >/dev/null)
ls "$build"/velmora_*.deb "$build"/velmora-dbgsym_*.ddeb
