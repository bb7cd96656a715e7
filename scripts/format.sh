#!/usr/bin/env bash
# Lays out every C++ source of the tree by .clang-format (clang-format -i), or with --check lists
# the files whose layout differs and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'engine/*.cpp' 'engine/*.hpp' 'game/*.cpp' 'game/*.hpp' 'app/*.cpp' 'app/*.hpp' \
  'tools/*.cpp' 'tools/*.hpp' 'bench/*.cpp' 'bench/*.hpp' 'tests/*.cpp' 'tests/*.hpp')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then echo "format: $f"; bad=1; fi
  done
  exit $bad
fi
clang-format -i "${files[@]}"
echo "format: ${#files[@]} files laid out"
