#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted by the root .clang-format; lists each file that is not.
# Fix with: clang-format -i FILE (the tree is kept formatted with Debian 12's clang-format 14).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no tracked sources found" >&2
  exit 1
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "check-format: the files above need clang-format -i" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
