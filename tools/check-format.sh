#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what .clang-format makes of it.
# Pinned to clang-format 14 (Debian 12's), since other versions format differently.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run 2>&1 | grep -c 'warning:' || true)
if [ "$bad" != "0" ]; then
    git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u >&2
    echo "check-format: the files above are not formatted (run clang-format-14 -i on them)" >&2
    exit 1
fi
echo "check-format: every source is formatted"
