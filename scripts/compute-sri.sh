#!/usr/bin/env bash
# Prints the Subresource Integrity hashes of the outside stylesheets that the contact
# page loads, computed from the files of their npm packages (which the CDN serves
# unchanged). Needs npm and openssl.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm pack --silent purecss@0.6.0 font-awesome@4.4.0 >/dev/null
for package in purecss-0.6.0 font-awesome-4.4.0; do
  mkdir "$package" && tar xzf "$package.tgz" -C "$package"
done
sri() { echo "sha384-$(openssl dgst -sha384 -binary "$1" | openssl base64 -A)"; }
echo "VELMORA_PURE_CSS_INTEGRITY      $(sri purecss-0.6.0/package/build/pure-min.css)"
echo "VELMORA_FONT_AWESOME_INTEGRITY  $(sri font-awesome-4.4.0/package/css/font-awesome.min.css)"
