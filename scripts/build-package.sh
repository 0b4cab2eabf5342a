#!/usr/bin/env bash
# Builds the Debian packages (velmora-report_VERSION_ARCH.deb, the command without Qt;
# velmora_VERSION_ARCH.deb, the window; each with its -dbgsym .ddeb) in a folder of its own, with Debian's build flags (dpkg-buildflags, every hardening feature:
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
# CPack writes the debug packages' md5sums with the build folder's absolute paths: packed
# again with the paths relative to the root, as dpkg expects them.
for ddeb in "$build"/*-dbgsym_*.ddeb; do
  tree=$build/dbgsym-tree
  rm -rf "$tree"
  dpkg-deb -R "$ddeb" "$tree"
  sed -i 's|  .*/usr/lib/debug/|  usr/lib/debug/|' "$tree/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zgzip -b "$tree" "$ddeb" >/dev/null
  rm -rf "$tree"
done
# CPack dates the files inside by SOURCE_DATE_EPOCH but the ar members that hold them
# (debian-binary, control, data) by the clock: those get SOURCE_DATE_EPOCH too.
for deb in "$build"/*.deb "$build"/*.ddeb; do
  perl -e '
    my ($file, $epoch) = @ARGV;
    open(my $f, "+<:raw", $file) or die "$file: $!\n";
    my $at = 8;  # after "!<arch>\n"
    while (seek($f, $at, 0) && read($f, my $header, 60) == 60) {
      seek($f, $at + 16, 0);
      print $f sprintf("%-12d", $epoch);
      my $size = substr($header, 48, 10) + 0;
      $at += 60 + $size + ($size % 2);
    }
    close($f);' "$deb" "$SOURCE_DATE_EPOCH"
done
ls "$build"/*.deb "$build"/*.ddeb
