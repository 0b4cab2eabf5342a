#!/usr/bin/env bash
# Signs Windows files (programs and installers) in place with osslsigncode (Authenticode,
# SHA-256), when a certificate is given in the environment; otherwise says plainly that
# they stay unsigned and leaves them as they are.
#   sign-windows.sh FILE...
# The certificate, one of:
#   SIGN_PKCS12=<file.p12> SIGN_PASSWORD_FILE=<file>   its password read from the file:
#                                                      never on a command line or in a log
#   SIGN_PKCS11_MODULE=<module.so> SIGN_PKCS11_KEY=<pkcs11: URI> SIGN_CERT=<cert.pem>
#                                                      a hardware token or a cloud key
# and SIGN_TIMESTAMP_URL=<url>, an RFC 3161 time-stamping server, so that a signature
# outlives its certificate.
set -euo pipefail
[ $# -gt 0 ] || { echo "sign-windows.sh: no file to sign" >&2; exit 2; }
key=()
if [ -n "${SIGN_PKCS12:-}" ]; then
  [ -n "${SIGN_PASSWORD_FILE:-}" ] ||
    { echo "sign-windows.sh: SIGN_PKCS12 needs SIGN_PASSWORD_FILE (its password, in a file)" >&2; exit 2; }
  key=(-pkcs12 "$SIGN_PKCS12" -readpass "$SIGN_PASSWORD_FILE")
elif [ -n "${SIGN_PKCS11_MODULE:-}" ]; then
  [ -n "${SIGN_PKCS11_KEY:-}" ] && [ -n "${SIGN_CERT:-}" ] ||
    { echo "sign-windows.sh: SIGN_PKCS11_MODULE needs SIGN_PKCS11_KEY and SIGN_CERT" >&2; exit 2; }
  key=(-pkcs11module "$SIGN_PKCS11_MODULE" -key "$SIGN_PKCS11_KEY" -certs "$SIGN_CERT")
  if [ -n "${SIGN_PASSWORD_FILE:-}" ]; then key+=(-readpass "$SIGN_PASSWORD_FILE"); fi
else
  for file in "$@"; do echo "NOT SIGNED (no SIGN_PKCS12 or SIGN_PKCS11_MODULE given): $file"; done
  exit 0
fi
timestamp=()
if [ -n "${SIGN_TIMESTAMP_URL:-}" ]; then
  timestamp=(-ts "$SIGN_TIMESTAMP_URL")
else
  # Without a time-stamp Windows stops trusting the signature the day the certificate
  # expires; a release for users should carry one.
  echo "WARNING: signing WITHOUT A TIMESTAMP (no SIGN_TIMESTAMP_URL): the signatures stop" \
    "being valid when the certificate expires" >&2
fi
for file in "$@"; do
  signed=$file.signing-$$
  rm -f "$signed"
  # The program's name and page, as Windows' prompts show them beside the publisher.
  if ! osslsigncode sign "${key[@]}" "${timestamp[@]}" -h sha256 -n Velmora \
    -i https://tarnwick.example/ -in "$file" -out "$signed" >/dev/null; then
    rm -f "$signed"
    echo "sign-windows.sh: osslsigncode could not sign $file" >&2
    exit 1
  fi
  touch -r "$file" "$signed"
  mv "$signed" "$file"
  echo "signed: $file"
done
