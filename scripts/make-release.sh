#!/usr/bin/env bash
# Puts every release file into build-release/ (make release): both MSIs and both zips,
# their programs signed first and the MSIs after they are made (scripts/sign-windows.sh,
# when a certificate is given), both .debs, SHA256SUMS of them all (with SHA256SUMS.asc,
# its signature), and an apt repository of the .debs in apt/, signed when an OpenPGP key
# is given:
#   GPG_HOME=<gnupg folder> GPG_KEY=<key id>
# Takes the builds that `make windows-dist` (or `make windows`) and `make package` made;
# every file keeps
# SOURCE_DATE_EPOCH's time.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${RELEASE_DIR:-build-release}
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "make-release.sh: no version in CMakeLists.txt" >&2; exit 1; }
# The builds' own time (each shipped file carries it), so that an unsigned release holds
# the very bytes `make windows` made.
[ -f build-windows64/dist/velmora-report.exe ] ||
  { echo "make-release.sh: no build-windows64/dist: make windows first" >&2; exit 1; }
epoch=$(stat -c %Y build-windows64/dist/velmora-report.exe)
export SOURCE_DATE_EPOCH=$epoch
rm -rf "$out"
mkdir -p "$out/.work"

for pair in x64:build-windows64 x86:build-windows32; do
  arch=${pair%%:*} dist=${pair#*:}/dist
  [ -f "$dist/velmora-report.exe" ] || { echo "make-release.sh: no $dist: make windows first" >&2; exit 1; }
  stage=$out/.work/$arch
  mkdir -p "$stage"
  cp -p "$dist"/velmora.exe "$dist"/velmora-report.exe "$dist"/velmora-windows11.exe \
    "$dist"/LEEME.txt "$dist"/velmora.ps1 "$stage/"
  # The programs are signed before they go into the installer and the archive.
  bash scripts/sign-windows.sh "$stage"/velmora.exe "$stage"/velmora-report.exe \
    "$stage"/velmora-windows11.exe
  touch -d "@$epoch" "$stage"/*
  name=velmora-$version-$arch
  bash scripts/make-msi.sh "$arch" "$version" "$stage" "$out/$name.msi"
  bash scripts/sign-windows.sh "$out/$name.msi"
  (cd "$stage" && TZ=UTC zip -q -X -D -9 "../../$name.zip" \
    velmora.exe velmora-windows11.exe velmora-report.exe LEEME.txt velmora.ps1)
done

for deb in build-package/velmora_"$version"_amd64.deb build-package/velmora-report_"$version"_amd64.deb; do
  [ -f "$deb" ] || { echo "make-release.sh: no $deb: make package first" >&2; exit 1; }
  cp -p "$deb" "$out/"
done

(cd "$out" && sha256sum -- *.msi *.zip *.deb >SHA256SUMS)
# The sums signed with the repository's OpenPGP key (a detached, armoured signature), so
# that one check of the key's fingerprint vouches for every file.
if [ -n "${GPG_KEY:-}" ]; then
  gpg --batch --yes ${GPG_HOME:+--homedir "$GPG_HOME"} --local-user "$GPG_KEY" --armor \
    --detach-sign -o "$out/SHA256SUMS.asc" "$out/SHA256SUMS"
  echo "SHA256SUMS signed with the key $(gpg --batch ${GPG_HOME:+--homedir "$GPG_HOME"} \
    --list-keys --with-colons "$GPG_KEY" | awk -F: '/^fpr/ {print $10; exit}'): $out/SHA256SUMS.asc"
else
  echo "SHA256SUMS NOT SIGNED (no GPG_KEY given)"
fi

# The apt repository of the two .debs.
bash scripts/make-apt-repo.sh "$out/apt" "$out"/*.deb
rm -rf "$out/.work"
echo "release files in $out:"
(cd "$out" && ls -l -- *.msi *.zip *.deb SHA256SUMS*)
