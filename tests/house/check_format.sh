#!/usr/bin/env bash
# Every C++ source as .clang-format lays it out: clang-format --dry-run -Werror over the
# files git tracks, so that a misformatted line fails the tests.
#   check_format.sh ROOT [--self-test]   (--self-test: a misformatted copy must fail)
set -euo pipefail
root=$1
cd "$root"
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "clang-format is not installed (make test installs it)" >&2; exit 1; }
if [ "${2:-}" = --self-test ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp .clang-format "$work/"
  printf 'int  main( ) {return 0;}\n' >"$work/wrong.cpp"
  if (cd "$work" && "$format" --dry-run -Werror wrong.cpp) 2>/dev/null; then
    echo "a misformatted line went unnoticed" >&2
    exit 1
  fi
  echo "the format check catches a misformatted line"
  exit 0
fi
# The files git tracks: a build folder made inside the tree (cmake -B b) holds generated
# sources that are not ours.
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null)
[ -n "$files" ] || files=$(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
# shellcheck disable=SC2086
"$format" --dry-run -Werror $files
echo "$(echo "$files" | wc -l) sources as .clang-format lays them out"
