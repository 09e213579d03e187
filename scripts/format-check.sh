#!/usr/bin/env bash
# Checks every C++ file the project keeps in git against its .clang-format; lists the files that
# differ and the command that reformats them, and fails when there is any.
#
#   scripts/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh clang-format

mapfile -t files < <(git ls-files '*.cpp' '*.h')
offenders=()
for file in "${files[@]}"; do
    if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        offenders+=("$file")
    fi
done

if [ ${#offenders[@]} -eq 0 ]; then
    echo "Formatting: all ${#files[@]} C++ files follow .clang-format"
    exit 0
fi
echo "Formatting: these files differ from .clang-format:" >&2
printf '  %s\n' "${offenders[@]}" >&2
echo "Reformat them with:" >&2
echo "  clang-format -i ${offenders[*]}" >&2
exit 1
