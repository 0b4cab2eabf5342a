"""The fleet summary's page in headless Chromium, as a reader opens it from a disk with the
network off: at 1280 and 390 pixels wide the page never scrolls sideways; every figure of
the terminal summary and every machine is in it; the accessibility tree names each chart.
A screenshot of each width is saved beside the page. Chromium is driven through its
DevTools protocol over a pipe (--remote-debugging-pipe), so nothing but the browser and
Python is needed.
    check_fleet_page.py PAGE SUMMARY_TEXT CSV OUT_FOLDER"""
import base64
import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

page, summary_path, csv_path, out = sys.argv[1:5]
browser = shutil.which("chromium") or shutil.which("chromium-browser")
if not browser:
    sys.exit("chromium is not installed (scripts/install-deps.sh installs it)")

profile = tempfile.mkdtemp()
to_browser_r, to_browser_w = os.pipe()
from_browser_r, from_browser_w = os.pipe()
# The browser reads commands on its fd 3 and writes answers on its fd 4.
child = subprocess.Popen(
    ["sh", "-c", f'exec "$0" "$@" 3<&{to_browser_r} 4>&{from_browser_w}', browser,
     "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
     "--disable-background-networking", "--disable-component-update", "--disable-sync",
     "--disable-quic", "--hide-scrollbars", f"--user-data-dir={profile}",
     "--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9",
     "--remote-debugging-pipe", "about:blank"],
    pass_fds=(to_browser_r, from_browser_w), stdin=subprocess.DEVNULL,
    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(to_browser_r)
os.close(from_browser_w)
reader = os.fdopen(from_browser_r, "rb")
writer = os.fdopen(to_browser_w, "wb")
pending = b""
next_id = 0


def receive():
    global pending
    while b"\0" not in pending:
        chunk = reader.read1(65536)
        if not chunk:
            sys.exit("chromium closed its pipe")
        pending += chunk
    message, pending = pending.split(b"\0", 1)
    return json.loads(message)


def send(method, params=None, session=None, until_event=None):
    """Sends a command and returns its result; with until_event, waits for that event too."""
    global next_id
    next_id += 1
    message = {"id": next_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    writer.write(json.dumps(message).encode() + b"\0")
    writer.flush()
    result, seen = None, until_event is None
    while result is None or not seen:
        answer = receive()
        if answer.get("id") == next_id:
            if "error" in answer:
                sys.exit(f"{method}: {answer['error']}")
            result = answer["result"]
        elif until_event and answer.get("method") == until_event:
            seen = True
    return result


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


summary = open(summary_path, encoding="utf-8").read()
machines = list(csv.DictReader(open(csv_path, encoding="utf-8")))
try:
    target = send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    send("Page.enable", session=session)
    for width in (1280, 390):
        send("Emulation.setDeviceMetricsOverride",
             {"width": width, "height": 900, "deviceScaleFactor": 1, "mobile": width < 500},
             session=session)
        send("Page.navigate", {"url": "file://" + os.path.abspath(page)}, session=session,
             until_event="Page.loadEventFired")
        shown = send("Runtime.evaluate", {"returnByValue": True, "expression": """JSON.stringify({
            scroll: document.documentElement.scrollWidth, width: window.innerWidth,
            text: document.body.innerText, height: document.documentElement.scrollHeight})"""},
            session=session)["result"]["value"]
        shown = json.loads(shown)
        check(shown["scroll"] <= shown["width"],
              f"at {width} px the page scrolls sideways ({shown['scroll']} px wide)")
        text = " ".join(shown["text"].split())
        # Every figure of the terminal summary, with its label, on the page: the verdicts'
        # counts and shares; each requirement's two counts beside its code; each action's
        # and certificate state's count; each model's count.
        for line in summary.splitlines():
            match = re.match(r"^  (\S.*?)\s{2,}(\S+)?\s*(\d+)\s+(\d+,\d)$", line)
            if match:
                label, count, share = match.group(1), match.group(3), match.group(4)
                check(f"{count} {label} ({share} %)" in text, f"the tile {label}: {count}, {share} %")
        for line in summary.splitlines():
            match = re.match(r"^  (\S.*?)\s{2,}(CPU|Memory|Storage|SecureBoot|TPM)\s+(\d+)\s+(\d+)$", line)
            if match:
                label, code, no, unknown = match.groups()
                check(f"{label} ({code}) {no}" in text, f"the reason {label}: {no}")
                check(text.count(f"{label} ({code}) {unknown}") >= 1, f"unknown {label}: {unknown}")
        # Each Windows release's line: its name, its machines and its updates.
        releases = summary.split("\nVersiones de Windows", 1)[1].split("\n\n", 1)[0] \
            if "\nVersiones de Windows" in summary else ""
        for line in releases.splitlines()[1:]:
            match = re.match(r"^  (\S.*?)\s+(\d+)  (\S.*)$", line)
            check(match and f"{match.group(1)} {match.group(2)} {match.group(3)}" in text,
                  f"the Windows release {line.strip()!r}")
        check(f"Equipos ({len(machines)})" in text, "the machines' heading counts them all")
        for machine in machines:
            check(machine["hostname"] in text, f"the machine {machine['hostname']} is listed")
        tree = send("Accessibility.getFullAXTree", session=session)["nodes"]
        charts = [node.get("name", {}).get("value", "") for node in tree
                  if node.get("role", {}).get("value") in ("image", "img", "graphics-document")]
        for title in ("Requisitos que no se cumplen", "Requisitos que no se saben", "Quién actúa",
                      "Certificados de arranque seguro de 2023",
                      "Windows de los equipos: actualizaciones hoy"):
            check(any(name.startswith(title) for name in charts),
                  f"at {width} px no chart is named {title!r} ({charts})")
        send("Emulation.setDeviceMetricsOverride",
             {"width": width, "height": shown["height"], "deviceScaleFactor": 1,
              "mobile": width < 500}, session=session)
        shot = send("Page.captureScreenshot", {"format": "png"}, session=session)["data"]
        with open(os.path.join(out, f"fleet-page-{width}.png"), "wb") as file:
            file.write(base64.b64decode(shot))
        # The machines' table alone, to look at without the whole page's height.
        box = json.loads(send("Runtime.evaluate", {"returnByValue": True, "expression": """
            (function () { var r = document.getElementById("equipos-h").parentNode
              .getBoundingClientRect(); return JSON.stringify({x: 0, y: r.top + scrollY,
              width: innerWidth, height: Math.min(r.height, 1400), scale: 1}); })()"""},
            session=session)["result"]["value"])
        shot = send("Page.captureScreenshot", {"format": "png", "clip": box}, session=session)["data"]
        with open(os.path.join(out, f"fleet-page-{width}-equipos.png"), "wb") as file:
            file.write(base64.b64decode(shot))
finally:
    try:
        send("Browser.close")
    except (SystemExit, OSError):
        child.kill()
    child.wait(timeout=30)
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"the page at 1280 and 390 px: {len(machines)} machines, every figure, charts named; "
      f"screenshots in {out}")
