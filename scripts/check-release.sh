#!/usr/bin/env bash
# The release as its users meet it (make release-check), signed with keys made here for
# this run only: a root and a code-signing certificate (openssl), an OpenPGP key (gpg).
# Every signed Windows file verifies against that root with osslsigncode, a file changed
# after signing does not, the signatures removed leave the programs `make windows` built,
# SHA256SUMS holds, the signed MSI installs, starts and uninstalls under Wine, and apt
# takes the repository by its key (signed-by), installs velmora-report from it, upgrades
# it to a higher version built for the check, and purges it.
set -euo pipefail
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
source scripts/sections.sh
section_check=release-check
out=build-release
keys=$(mktemp -d)
# apt reads the test's repository and its key as the unprivileged _apt user.
chmod 755 "$keys"
list=/etc/apt/sources.list.d/velmora-release-check.list
sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed_here=
cleanup() {
  if [ -n "$installed_here" ]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q purge -y velmora-report >/dev/null 2>&1 || true
  fi
  "${sudo[@]}" rm -f "$list"
  "${sudo[@]}" sh -c 'rm -f /var/lib/apt/lists/*velmora-release-check*' 2>/dev/null || true
  WINEPREFIX=$keys/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$keys"
}
trap cleanup EXIT
fail() { echo "release check: $*" >&2; exit 1; }

section "throwaway keys: a root, a code-signing certificate, an OpenPGP key"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Velmora raiz de prueba/" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$keys/root.key" -out "$keys/root.pem" 2>/dev/null
openssl req -new -newkey rsa:3072 -nodes -subj "/CN=Tarnwick (prueba)/O=Tarnwick/" \
  -keyout "$keys/sign.key" -out "$keys/sign.csr" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
  >"$keys/sign.ext"
openssl x509 -req -in "$keys/sign.csr" -CA "$keys/root.pem" -CAkey "$keys/root.key" \
  -CAcreateserial -days 2 -extfile "$keys/sign.ext" -out "$keys/sign.pem" 2>/dev/null
password=$(openssl rand -hex 16)
printf '%s' "$password" >"$keys/password"
openssl pkcs12 -export -inkey "$keys/sign.key" -in "$keys/sign.pem" -certfile "$keys/root.pem" \
  -passout "file:$keys/password" -out "$keys/sign.p12"
mkdir -m 700 "$keys/gnupg"
gpg --batch --homedir "$keys/gnupg" --passphrase '' --quick-gen-key \
  'Velmora (clave de prueba) <prueba@tarnwick.example>' rsa3072 sign 2d 2>/dev/null
key=$(gpg --batch --homedir "$keys/gnupg" --list-keys --with-colons | awk -F: '/^fpr/ {print $10; exit}')

section "make release without a certificate: said, and the built files as they are"
env -u SIGN_PKCS12 -u SIGN_PKCS11_MODULE -u GPG_KEY bash scripts/make-release.sh >"$keys/unsigned.log" 2>&1 ||
  { cat "$keys/unsigned.log"; fail "make release without keys failed"; }
[ "$(grep -c '^NOT SIGNED' "$keys/unsigned.log")" -eq 8 ] || fail "not every file said to be unsigned"
grep -q "apt repository NOT SIGNED" "$keys/unsigned.log" || fail "the unsigned repository was not said"
for pair in x64:build-windows64 x86:build-windows32; do
  for kind in msi zip; do
    cmp -s "$out/velmora-1.0.0-${pair%%:*}.$kind" "${pair#*:}/dist/velmora-1.0.0-${pair%%:*}.$kind" ||
      fail "the unsigned ${pair%%:*} $kind is not the one make windows built"
  done
done
echo "6 programs and 2 MSIs said to be unsigned; the MSIs and zips are make windows' own"

section "make release, signed"
SIGN_PKCS12=$keys/sign.p12 SIGN_PASSWORD_FILE=$keys/password GPG_HOME=$keys/gnupg GPG_KEY=$key \
  bash scripts/make-release.sh >"$keys/release.log" 2>&1 || { cat "$keys/release.log"; fail "make release failed"; }
cat "$keys/release.log"
! grep -qF "$password" "$keys/release.log" || fail "the certificate's password is in the build log"
grep -q "NOT SIGNED" "$keys/release.log" && fail "a file was left unsigned"

section "every signed file verifies against the root; a changed one does not"
mkdir "$keys/files"
for arch in x64 x86; do
  unzip -q "$out/velmora-1.0.0-$arch.zip" -d "$keys/files/zip-$arch"
  msiextract -C "$keys/files/msi-$arch" "$out/velmora-1.0.0-$arch.msi" >/dev/null
done
signed=("$out"/*.msi "$keys"/files/*/velmora*.exe "$keys"/files/msi-*/*/*/velmora*.exe)
[ "${#signed[@]}" -eq 14 ] || fail "expected 14 signed files (2 MSIs, 12 programs), found ${#signed[@]}"
for file in "${signed[@]}"; do
  osslsigncode verify -CAfile "$keys/root.pem" -in "$file" >"$keys/verify.log" 2>&1 ||
    { cat "$keys/verify.log"; fail "$file does not verify"; }
done
echo "${#signed[@]} files verify: 2 MSIs, 6 programs in the zips, 6 in the MSIs"
changed=$keys/changed.exe
cp "$keys/files/zip-x64/velmora-report.exe" "$changed"
python3 -c 'import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF  # one byte of the code, turned
open(sys.argv[1], "wb").write(data)' "$changed"
! osslsigncode verify -CAfile "$keys/root.pem" -in "$changed" >/dev/null 2>&1 ||
  fail "a program changed after signing still verifies"
echo "a program changed after signing fails verification"

section "without their signatures, the programs are the ones make windows built"
for pair in x64:build-windows64 x86:build-windows32; do
  arch=${pair%%:*} dist=${pair#*:}/dist
  for program in velmora velmora-report velmora-windows11; do
    rm -f "$keys/unsigned.exe"
    osslsigncode remove-signature -in "$keys/files/zip-$arch/$program.exe" \
      -out "$keys/unsigned.exe" >/dev/null
    # Signing also fills in the PE header's checksum, which the build leaves at 0, and
    # pads the file with zeros to the 8-byte boundary the signature starts at.
    python3 - "$keys/unsigned.exe" "$dist/$program.exe" <<'PY' || fail "$arch $program.exe differs"
import struct, sys
def without_checksum(data):
    data = bytearray(data)
    at = struct.unpack_from("<I", data, 0x3C)[0] + 88
    data[at:at + 4] = b"\0\0\0\0"
    return bytes(data)
unsigned, built = (open(path, "rb").read() for path in sys.argv[1:3])
padding = unsigned[len(built):]
same = (without_checksum(unsigned[:len(built)]) == without_checksum(built)
        and len(padding) < 8 and padding.count(0) == len(padding))
sys.exit(0 if same else 1)
PY
  done
done
echo "the six programs, their signatures removed, are the built ones"

section "SHA256SUMS"
(cd "$out" && sha256sum --strict -c SHA256SUMS)
[ "$(wc -l <"$out/SHA256SUMS")" -eq 6 ] || fail "SHA256SUMS does not list the six files"
# As a user checks it: the signature against the published key alone (gpgv, a keyring
# of that one key), then a changed line no longer verifies.
gpg --batch --homedir "$keys/gnupg" --export "$key" >"$keys/release-key.gpg"
gpgv --keyring "$keys/release-key.gpg" "$out/SHA256SUMS.asc" "$out/SHA256SUMS" ||
  fail "SHA256SUMS.asc does not verify"
sed 's/^./0/' "$out/SHA256SUMS" >"$keys/SHA256SUMS.changed"
! gpgv --keyring "$keys/release-key.gpg" "$out/SHA256SUMS.asc" "$keys/SHA256SUMS.changed" 2>/dev/null ||
  fail "a changed SHA256SUMS still verifies"
grep -q "WARNING: signing WITHOUT A TIMESTAMP" "$keys/release.log" ||
  fail "signing without a timestamp was not warned of"
echo "SHA256SUMS.asc verifies with the release key alone; a changed line does not"

section "the signed MSI installs, starts and uninstalls under Wine"
export WINEPREFIX=$keys/prefix WINEDEBUG=-all
installed='C:\Program Files\Velmora\velmora-report.exe'
scripts/wine-run.sh msiexec /i "Z:$PWD/$out/velmora-1.0.0-x64.msi" /qn ALLUSERS=1
/usr/lib/wine/wineserver -w
version=$(scripts/wine-run.sh "$installed" --version | tr -d '\r')
[ "$version" = "velmora-report 1.0.0" ] || fail "the installed program says \"$version\""
osslsigncode verify -CAfile "$keys/root.pem" \
  -in "$WINEPREFIX/drive_c/Program Files/Velmora/velmora-report.exe" >/dev/null ||
  fail "the installed program is not the signed one"
scripts/wine-run.sh msiexec /x "Z:$PWD/$out/velmora-1.0.0-x64.msi" /qn ALLUSERS=1
/usr/lib/wine/wineserver -w
[ ! -e "$WINEPREFIX/drive_c/Program Files/Velmora/velmora-report.exe" ] || fail "the uninstall left the program"
echo "installed for all users, \"$version\", removed"

section "apt: the signed repository, an install, an upgrade, a purge"
installed() { dpkg-query -W -f='${db:Status-Abbrev}' velmora-report 2>/dev/null | grep -q '^ii'; }
if installed; then
  fail "velmora-report is installed on this machine: the apt check would replace it"
fi
apt_get() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dir::Etc::sourcelist="$list" \
    -o Dir::Etc::sourceparts=- -o APT::Get::List-Cleanup=0 "$@"
}
use_repository() {  # $1: the repository's folder
  echo "deb [signed-by=$1/velmora-archive-keyring.gpg] file:$1 stable main" |
    "${sudo[@]}" tee "$list" >/dev/null
  apt_get update >/dev/null
}
use_repository "$PWD/$out/apt"
installed_here=yes
apt_get install -y velmora-report >/dev/null
[ "$(dpkg-query -W -f='${Version}' velmora-report)" = 1.0.0 ] || fail "apt did not install 1.0.0"
velmora-report --version
# A higher version of the same package, in a repository signed with the same key.
mkdir "$keys/newer"
dpkg-deb -R "$out/velmora-report_1.0.0_amd64.deb" "$keys/newer/tree"
sed -i 's/^Version: .*/Version: 1.0.0+prueba1/' "$keys/newer/tree/DEBIAN/control"
dpkg-deb --root-owner-group -b "$keys/newer/tree" "$keys/newer/velmora-report_1.0.0+prueba1_amd64.deb" >/dev/null
GPG_HOME=$keys/gnupg GPG_KEY=$key bash scripts/make-apt-repo.sh "$keys/newer/apt" \
  "$keys/newer/velmora-report_1.0.0+prueba1_amd64.deb" >/dev/null
use_repository "$keys/newer/apt"
apt_get install -y --only-upgrade velmora-report >/dev/null
[ "$(dpkg-query -W -f='${Version}' velmora-report)" = 1.0.0+prueba1 ] || fail "apt did not upgrade"
apt_get purge -y velmora-report >/dev/null
! installed || fail "velmora-report is still installed"
installed_here=
echo "installed 1.0.0 from the signed repository, upgraded to 1.0.0+prueba1, purged"
end_section
echo "release check: every check passed"
