"""The house's map kept true: every top-level source folder (one with C++ sources or a
CMakeLists.txt) has its row in the README's layout table and is named in
docs/design.md's layers, and every library the build defines is in the list at the
top of CMakeLists.txt.
    check_map.py ROOT                 checks the tree at ROOT
    check_map.py ROOT --self-test     checks that a folder left out is caught"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def files_of(root):
    """The tree's files, relative to it: in a git checkout the files git tracks (a build
    folder made inside the tree counts for nothing), elsewhere every file but .git's and
    build folders'."""
    top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"],
                         capture_output=True, text=True)
    if top.returncode == 0 and os.path.realpath(top.stdout.strip()) == os.path.realpath(root):
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True,
                                text=True, check=True).stdout
        return [f for f in listed.split("\0") if f and os.path.exists(os.path.join(root, f))]
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d != ".git" and not d.startswith("build")]
        found += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return found


def source_folders(root):
    folders = set()
    for path in files_of(root):
        parts = path.split("/")
        if len(parts) > 1 and not parts[0].startswith(".") and (
                path.endswith((".cpp", ".h")) or parts[-1] == "CMakeLists.txt"):
            folders.add(parts[0])
    return sorted(folders)


def section(text, heading):
    start = text.find(heading)
    if start < 0:
        return ""
    end = text.find("\n#", start + len(heading))
    return text[start:] if end < 0 else text[start:end]


def problems(root):
    found = []
    readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
    layout = section(readme, "## Layout")
    layers = section(open(os.path.join(root, "docs/design.md"), encoding="utf-8").read(),
                     "## The layers")
    for folder in source_folders(root):
        if f"| `{folder}/` |" not in layout:
            found.append(f"README.md's layout table has no row for {folder}/")
        if f"`{folder}/`" not in layers:
            found.append(f"docs/design.md's layers do not name {folder}/")
    top = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    listed = "\n".join(line for line in top.splitlines() if line.startswith("#"))
    for path in files_of(root):
        if os.path.basename(path) != "CMakeLists.txt" or path.startswith("tests/"):
            continue
        text = open(os.path.join(root, path), encoding="utf-8").read()
        for name, kind in re.findall(r"(?:qt_)?add_library\((\w+)\s+(\w+)", text):
            if kind != "OBJECT" and name not in listed:
                found.append(f"CMakeLists.txt's list of libraries lacks {name}")
    return sorted(set(found))


def self_test(root):
    """A copy of the maps with one folder left out of each must fail."""
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "tree")
        ignore = shutil.ignore_patterns("build*", ".git")
        shutil.copytree(root, copy, ignore=ignore, symlinks=True)
        folder = source_folders(copy)[0]
        for name, pattern in (("README.md", f"| `{folder}/` |"),
                              ("docs/design.md", f"`{folder}/`")):
            path = os.path.join(copy, name)
            original = open(path, encoding="utf-8").read()
            open(path, "w", encoding="utf-8").write(original.replace(pattern, "| `x/` |"))
            if not problems(copy):
                return f"{name} without {folder}/ went unnoticed"
            open(path, "w", encoding="utf-8").write(original)
        os.makedirs(os.path.join(copy, "newfolder"))
        open(os.path.join(copy, "newfolder", "a.cpp"), "w").close()
        if not problems(copy):
            return "a new source folder went unnoticed"
    return None


def main():
    root = os.path.abspath(sys.argv[1])
    if "--self-test" in sys.argv:
        failure = self_test(root)
        print(failure or "the map check catches a folder left out and a new one")
        return 1 if failure else 0
    found = problems(root)
    for problem in found:
        print(problem)
    if not found:
        print("the README's layout, the design's layers and the libraries' list are complete")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
