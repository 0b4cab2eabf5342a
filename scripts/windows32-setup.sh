#!/usr/bin/env bash
# Makes a 32-bit Wine that runs on this 64-bit-only machine: Debian's i386 Wine, unpacked
# (not installed) into FOLDER/root, run by QEMU's user-mode qemu-i386 (QEMU 10, from the
# distribution's backports suite, in FOLDER/qemu-i386). Nothing of the system changes:
# apt works on a sources list, lists and cache of FOLDER/apt, whose archive addresses are
# the ones the system's own sources name. Running the programs needs the binfmt_misc
# registration that scripts/windows32-run.sh makes.
#   windows32-setup.sh FOLDER
set -euo pipefail
folder=$(mkdir -p "$1" && cd "$1" && pwd)
root=$folder/root
[ -f "$folder/ready" ] && exit 0
started=$SECONDS

. /etc/os-release
codename=${VERSION_CODENAME:?no release code name in /etc/os-release}
apt_dir=$folder/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$folder/debs"

# The archives the system takes its packages from, for both architectures, and the
# backports suite beside the release's own.
: >"$apt_dir/sources.list"
while IFS='|' read -r uri suite; do
  echo "deb [arch=amd64,i386] $uri $suite main" >>"$apt_dir/sources.list"
  if [ "$suite" = "$codename" ]; then
    echo "deb [arch=amd64] $uri $codename-backports main" >>"$apt_dir/sources.list"
  fi
done < <(apt-get indextargets --no-release-info --format '$(REPO_URI)|$(RELEASE)' \
  'Created-By: Packages' | sort -u)
grep -q -- "-backports" "$apt_dir/sources.list" ||
  { echo "windows32-setup: no source of the system names the $codename release" >&2; exit 1; }
cat >"$apt_dir/apt.conf" <<CONF
APT::Architectures { "amd64"; "i386"; };
Dir::Etc::sourcelist "$apt_dir/sources.list";
Dir::Etc::sourceparts "-";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Sandbox::User "root";
CONF
apt=(-c "$apt_dir/apt.conf" -q)

echo "windows32-setup: package lists"
apt-get "${apt[@]}" update >/dev/null

# Every i386 package that the 32-bit Wine needs beside what is installed.
mapfile -t packages < <(apt-get "${apt[@]}" install -s wine32:i386 | sed -n 's/^Inst \([^ ]*:i386\) .*/\1/p')
[ ${#packages[@]} -gt 0 ] || { echo "windows32-setup: apt found nothing to unpack" >&2; exit 1; }
echo "windows32-setup: downloading ${#packages[@]} i386 packages, zlib for Wine and QEMU"
(cd "$folder/debs" && apt-get "${apt[@]}" download "${packages[@]}" libz-mingw-w64 \
  "qemu-user/$codename-backports" >/dev/null)

echo "windows32-setup: unpacking"
rm -rf "$root" && mkdir -p "$root"
for deb in "$folder"/debs/*_i386.deb "$folder"/debs/libz-mingw-w64_*.deb; do
  dpkg -x "$deb" "$root"
done
# The static qemu-i386 of QEMU 10 (Debian 12's 7.2 takes about 50 s to start a Wine process).
dpkg --fsys-tarfile "$folder"/debs/qemu-user_*.deb | tar -xO ./usr/bin/qemu-i386 >"$folder/qemu-i386"
chmod 755 "$folder/qemu-i386"

# Wine's copy of zlib1.dll, as libwine's installation script makes it: the mingw DLL
# marked as a Wine builtin in the unused bytes of its DOS stub.
in=$root/usr/i686-w64-mingw32/lib/zlib1.dll
out=$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll
{ head -c 64 "$in"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$in"; } >"$out"

# The folder's own library index, or the emulated loader would take the host's.
mkdir -p "$root/etc"
echo 'include /etc/ld.so.conf.d/*.conf' >"$root/etc/ld.so.conf"
ldconfig -r "$root"

rm -rf "$folder/debs"
touch "$folder/ready"
echo "windows32-setup: ready in $((SECONDS - started)) s ($(du -sh "$root" | cut -f1) unpacked)"
