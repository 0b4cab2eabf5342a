#!/usr/bin/env bash
# An apt repository of .debs in FOLDER, as Debian's apt-ftparchive lays one out: one
# suite "stable", one component "main", amd64. Signed when an OpenPGP key is given
# (GPG_HOME=<gnupg folder> GPG_KEY=<key id>): InRelease, Release.gpg, and the key for
# apt's signed-by as velmora-archive-keyring.gpg.
#   make-apt-repo.sh FOLDER DEB...
set -euo pipefail
apt=$1
shift
epoch=${SOURCE_DATE_EPOCH:-0}
rm -rf "$apt"
mkdir -p "$apt/pool/main" "$apt/dists/stable/main/binary-amd64"
cp -p "$@" "$apt/pool/main/"
(cd "$apt" && apt-ftparchive packages pool >dists/stable/main/binary-amd64/Packages)
gzip -9n -k "$apt/dists/stable/main/binary-amd64/Packages"
release=$(apt-ftparchive -o APT::FTPArchive::Release::Origin=Tarnwick \
  -o APT::FTPArchive::Release::Label=Velmora -o APT::FTPArchive::Release::Suite=stable \
  -o APT::FTPArchive::Release::Codename=stable -o APT::FTPArchive::Release::Architectures=amd64 \
  -o APT::FTPArchive::Release::Components=main \
  -o "APT::FTPArchive::Release::Date=$(LC_ALL=C date -u -d "@$epoch" '+%a, %d %b %Y %H:%M:%S UTC')" \
  release "$apt/dists/stable")
printf '%s\n' "$release" >"$apt/dists/stable/Release"
if [ -n "${GPG_KEY:-}" ]; then
  gpg=(gpg --batch --yes ${GPG_HOME:+--homedir "$GPG_HOME"})
  "${gpg[@]}" --local-user "$GPG_KEY" --clearsign -o "$apt/dists/stable/InRelease" \
    "$apt/dists/stable/Release"
  "${gpg[@]}" --local-user "$GPG_KEY" --armor --detach-sign -o "$apt/dists/stable/Release.gpg" \
    "$apt/dists/stable/Release"
  "${gpg[@]}" --export "$GPG_KEY" >"$apt/velmora-archive-keyring.gpg"
  echo "apt repository signed with $GPG_KEY: $apt"
else
  echo "apt repository NOT SIGNED (no GPG_KEY given): $apt; apt takes it only as [trusted=yes]"
fi
