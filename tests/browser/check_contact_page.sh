#!/usr/bin/env bash
# Opens the contact page, as the program writes it, in headless Chromium with the
# network off, and checks what the browser makes of it.
#   check_contact_page.sh PAGE HANDLER_SCRIPT FORM_ENDPOINT_URL
set -euo pipefail
page=$1 handler=$2 endpoint=$3
here=$(cd "$(dirname "$0")" && pwd)

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "chromium is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$page" "$work/comentarios.html"
cp "$handler" "$work/form-submission-handler.js"
cp "$here/contact_page_harness.html" "$work/harness.html"

# Network off: no name resolves and every connection goes to a closed local port.
dom=$(timeout 60 "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --disable-quic --user-data-dir="$work/profile" --allow-file-access-from-files \
  --host-resolver-rules="MAP * ~NOTFOUND" --proxy-server="127.0.0.1:9" \
  --virtual-time-budget=5000 --dump-dom "file://$work/harness.html" 2>/dev/null)

result=$(printf '%s\n' "$dom" | sed -n '/<pre id="result">/,/<\/pre>/p' |
  sed -e 's/.*<pre id="result">//' -e 's/<\/pre>.*//' | sed -e 's/&amp;/\&/g')

expected="doctype=html
body=H2,ASIDE,LINK,LINK,LINK,FORM,DIV,SCRIPT
heading=Tarnwick Contácto!
method=post
action=$endpoint
fields=message,email
email.required=true
email.type=email
email-invalid.visibility=hidden
email-invalid.keeps-place=true
thankyou.display=none
outside=4
outside.pinned=true
submit=POST $endpoint message,email
handler.invalid-shown=visible"

if [ "$result" != "$expected" ]; then
  echo "The contact page is not what the browser should see."
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$result") || true
  exit 1
fi
echo "contact page: $(printf '%s\n' "$result" | wc -l) checks passed in $("$browser" --version 2>/dev/null)"
