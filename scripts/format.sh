#!/usr/bin/env bash
# Formats the C++ sources of src/, tests/ and bench/ with the root .clang-format.
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing and fails, naming each place, where a file differs
# The formatting is clang-format's of Debian 12 (version 14), which scripts/setup.sh installs;
# another version may lay out a few constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' | sort -u)
existing=()
for f in "${files[@]}"; do
    [ -f "$f" ] && existing+=("$f")
done

if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run -Werror "${existing[@]}"
    echo "clang-format: ${#existing[@]} files as formatted"
else
    clang-format -i "${existing[@]}"
fi
