#!/usr/bin/env python3
"""Checks the relative links of README.md and docs/*.md: each names a file or folder of
the project, and a link to a heading (#name) names one that the file has, as GitHub
makes the anchors. Exits 1 with every broken link listed."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def anchors(markdown: pathlib.Path) -> set:
    names = set()
    for line in markdown.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            title = re.sub(r"[^\w\- ]", "", title)
            names.add(title.replace(" ", "-"))
    return names


broken = []
pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
for page in pages:
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        for target in link.findall(line):
            if re.match(r"^[a-z]+:", target):
                continue  # an address outside the project
            path, _, anchor = target.partition("#")
            file = (page.parent / path).resolve() if path else page
            if not file.exists():
                broken.append(f"{page.relative_to(root)}:{number}: {target}: no such file")
            elif anchor and file.suffix == ".md" and anchor not in anchors(file):
                broken.append(f"{page.relative_to(root)}:{number}: {target}: no such heading")
for message in broken:
    print(message, file=sys.stderr)
print(f"{len(pages)} pages, {'broken links' if broken else 'every relative link leads somewhere'}")
sys.exit(1 if broken else 0)
