#!/usr/bin/env bash
# Lays out every C++ source of the project with clang-format (.clang-format
# at the root says how; hand-aligned tables are fenced with
# `// clang-format off` / `// clang-format on`).
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing; fails, naming the files, where the layout differs
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "${1:-}" in
--check) clang-format --dry-run -Werror "${files[@]}" ;;
"") clang-format -i "${files[@]}" ;;
*) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
