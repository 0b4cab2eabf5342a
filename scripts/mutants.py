#!/usr/bin/env python3
"""Puts small faults, one at a time, into the source lines a change touched, rebuilds,
runs the tests, and prints which faults no test caught. A tool for developers (make
mutants), not a CI step: each fault a test misses asks for a test of the behaviour, or a
line in the issue's note saying why no behaviour changes.

    mutants.py [--base COMMIT] [--build DIR] [--tests REGEX] [--files REGEX]
               [--targets "TARGET..."] [--most N]

The faults: a comparison turned (== and !=, < and <=, > and >=), a whole-number constant
moved by one, a condition forced true or false, a statement removed. Only lines of
C++ sources outside tests/ that the change (BASE..working tree) added or changed are
touched. Every file is put back as it was when the run ends, however it ends (Ctrl-C,
a failed build, an error of this script): the originals are kept in memory and in a
folder of the build until then.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys

SOURCE = re.compile(r"^(?!tests/).*\.(cpp|h)$")
SKIP_LINE = re.compile(r"^\s*(#|//|\*|/\*)|static_assert|^\s*$")


def run(args, **kwargs):
    return subprocess.run(args, text=True, capture_output=True, **kwargs)


def default_base():
    upstream = run(["git", "rev-parse", "-q", "--verify", "@{upstream}"])
    if upstream.returncode == 0:
        return upstream.stdout.strip()
    return "HEAD~1"


def changed_lines(base):
    """{file: [line numbers]} of the lines the change added, in the working tree."""
    diff = run(["git", "diff", "-U0", "--no-color", base, "--", "*.cpp", "*.h"]).stdout
    lines, current = {}, None
    for text in diff.splitlines():
        if text.startswith("+++ "):
            name = text[6:] if text.startswith("+++ b/") else None
            current = name if name and SOURCE.match(name) else None
        elif text.startswith("@@") and current:
            match = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", text)
            start, count = int(match.group(1)), int(match.group(2) or "1")
            lines.setdefault(current, []).extend(range(start, start + count))
    # Files git does not track yet are added whole.
    for name in run(["git", "ls-files", "--others", "--exclude-standard"]).stdout.split():
        if SOURCE.match(name):
            with open(name, encoding="utf-8") as file:
                lines[name] = list(range(1, len(file.read().splitlines()) + 1))
    return lines


def code_part(line):
    """The line with its strings, characters and trailing comment blanked out, so that
    faults go into code only; the same length as the line."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            out.append(" ")
            if c == "\\":
                out.append(" ")
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(" ")
        elif line.startswith("//", i):
            out.extend(" " * (len(line) - i))
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)[: len(line)]


COMPARISONS = [("==", "!="), ("!=", "=="), ("<=", "<"), (">=", ">"), ("<", "<="), (">", ">=")]
STATEMENT = re.compile(r"^\s*(?!return\b|break\b|continue\b|case\b|default\b|const\b|auto\b|"
                       r"static\b|using\b|std::\w+\s|unsigned\b|int\b|bool\b|char\b|double\b)"
                       r"[\w.\->\[\]:*]+\s*(\(.*\)|[+\-*/|&]?=\s*.+|\+\+|--);\s*$")


def faults_of(line):
    """(description, new line) for each fault this line can take."""
    if SKIP_LINE.search(line):
        return []
    code = code_part(line)
    faults = []
    for old, new in COMPARISONS:
        for match in re.finditer(re.escape(old), code):
            at = match.start()
            before, after = code[at - 1 : at], code[at + len(old) : at + len(old) + 1]
            if old in ("<", ">") and (before in "<>-" or after in "<>=" or
                                      re.search(r"\w<$|template\s*$", code[:at + 1][-12:])):
                continue  # shifts, arrows, templates
            if old in ("<", ">") and not re.search(r"[\w)\]]\s*$", code[:at]):
                continue
            if old == ">" and re.search(r"<[^<>]*$", code[:at]):
                continue  # the end of a template's arguments
            if old in ("<=", ">=") and (after == "=" or before in "<>"):
                continue
            if old in ("==", "!=") and (before in "=!<>" or after == "="):
                continue
            faults.append((f"{old} turned to {new}", line[:at] + new + line[at + len(old):]))
    for match in re.finditer(r"(?<![\w.])(0[xX][0-9A-Fa-f]+|\d+)(u|ull|ul|U)?(?![\w.])", code):
        if re.search(r"\[\s*$", code[: match.start()]) and code.strip().endswith("];"):
            continue  # an array's size in a declaration
        digits = match.group(1)
        value = int(digits, 16 if digits[:2] in ("0x", "0X") else 10)
        moved = f"0x{value + 1:X}" if digits[:2] in ("0x", "0X") else str(value + 1)
        new = f"{moved}{match.group(2) or ''}"
        faults.append((f"constant {match.group(0)} moved to {new}",
                       line[: match.start()] + new + line[match.end():]))
    condition = re.search(r"\b(if|while)\s*\(", code)
    if condition and code.rstrip().endswith("{"):
        start = condition.end()
        depth, end = 1, start
        while end < len(code) and depth:
            depth += {"(": 1, ")": -1}.get(code[end], 0)
            end += 1
        if depth == 0:
            inner = line[start : end - 1]
            if not re.search(r"\b(const|auto)\b.*=[^=]", inner):  # not an if with an initialiser
                for forced in ("true", "false"):
                    faults.append((f"condition forced {forced}",
                                   line[:start] + forced + line[end - 1:]))
    if STATEMENT.match(code) and not code.rstrip().endswith(("{", ",")):
        indent = re.match(r"\s*", line).group(0)
        faults.append(("statement removed", indent + "{}  // removed\n"))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", default=os.environ.get("BASE") or default_base())
    parser.add_argument("--build", default=os.environ.get("BUILD", "build"))
    parser.add_argument("--tests", default=os.environ.get("TESTS", ""),
                        help="a ctest -R pattern (default: every test)")
    parser.add_argument("--most", type=int, default=int(os.environ.get("MOST", "0") or 0),
                        help="try at most N faults (0: all)")
    parser.add_argument("--files", default=os.environ.get("FILES", ""),
                        help="only files whose path matches this pattern")
    parser.add_argument("--targets", default=os.environ.get("TARGETS", ""),
                        help="build only these targets (space-separated) for each fault")
    options = parser.parse_args()
    os.chdir(run(["git", "rev-parse", "--show-toplevel"]).stdout.strip())

    targets = changed_lines(options.base)
    mutants = []
    for name, numbers in sorted(targets.items()):
        if not os.path.exists(name) or (options.files and not re.search(options.files, name)):
            continue
        text = open(name, encoding="utf-8").read().splitlines(keepends=True)
        for number in numbers:
            if number <= len(text):
                for what, new in faults_of(text[number - 1]):
                    mutants.append((name, number, what, new))
    if options.most:
        mutants = mutants[: options.most]
    print(f"mutants: {len(mutants)} faults in {len(targets)} files changed since {options.base}")
    if not mutants:
        return 0

    originals = {name: open(name, "rb").read() for name in {m[0] for m in mutants}}
    keep = os.path.join(options.build, "mutants-originals")
    os.makedirs(keep, exist_ok=True)
    for name, data in originals.items():
        path = os.path.join(keep, name.replace("/", "__"))
        with open(path, "wb") as copy:
            copy.write(data)

    def restore(*_):
        for name, data in originals.items():
            with open(name, "wb") as file:
                file.write(data)
        shutil.rmtree(keep, ignore_errors=True)

    stopped = []

    def interrupted(signum, _frame):
        stopped.append(signum)
        restore()
        print("\nmutants: interrupted; every file is back as it was", file=sys.stderr)
        sys.exit(128 + signum)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    results = []
    try:
        build = run(["cmake", "--build", options.build])
        if build.returncode != 0:
            print("mutants: the unchanged tree does not build", file=sys.stderr)
            print(build.stdout[-3000:], file=sys.stderr)
            return 2
        for index, (name, number, what, new) in enumerate(mutants, 1):
            lines = originals[name].decode("utf-8").splitlines(keepends=True)
            lines[number - 1] = new if new.endswith("\n") else new + "\n"
            with open(name, "w", encoding="utf-8") as file:
                file.write("".join(lines))
            targets = ["--target", *options.targets.split()] if options.targets else []
            if run(["cmake", "--build", options.build, *targets]).returncode != 0:
                result = "does not build"
            else:
                ctest = ["ctest", "--test-dir", options.build, "-j", str(os.cpu_count() or 1),
                         "--stop-on-failure", "--timeout", "120"]
                if options.tests:
                    ctest += ["-R", options.tests]
                result = "caught" if run(ctest).returncode != 0 else "SURVIVED"
            with open(name, "wb") as file:
                file.write(originals[name])
            results.append((name, number, what, result))
            print(f"[{index}/{len(mutants)}] {name}:{number}: {what}: {result}", flush=True)
    finally:
        restore()
        if not stopped:
            run(["cmake", "--build", options.build])

    survived = [r for r in results if r[3] == "SURVIVED"]
    print(f"\n{'file:line':<44} {'fault':<36} result")
    for name, number, what, result in results:
        if result != "caught":
            print(f"{name + ':' + str(number):<44} {what:<36} {result}")
    caught = sum(r[3] == "caught" for r in results)
    print(f"\nmutants: {caught} caught, {len(survived)} survived, "
          f"{len(results) - caught - len(survived)} did not build")
    return 0


if __name__ == "__main__":
    sys.exit(main())
