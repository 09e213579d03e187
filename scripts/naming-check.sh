#!/usr/bin/env bash
# Checks the project's own sources against the naming rule in .clang-tidy, using the compile
# commands of a configured build (build/test by default); any finding fails.
#
#   scripts/naming-check.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/test}
if [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "No $build_dir/compile_commands.json: configure first (cmake --preset test)" >&2
    exit 2
fi

# Every compiled source of the project's own; generated ones (moc, autogen) live in the build tree.
mapfile -t sources < <(python3 - "$build_dir/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
root = sys.argv[2]
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith(("..", "build/")) or rel in seen:
        continue
    seen.add(rel)
    print(rel)
PY
)

# Halvorin/ and the picture tests and benchmark are renamed by the lead after a merge in flight.
excluded='^(Halvorin/|tests/window/PicturePipelineTest\.cpp|tests/window/Pictures\.|bench/PictureBench\.cpp)'
checked=()
for source in "${sources[@]}"; do
    [[ $source =~ $excluded ]] || checked+=("$source")
done

printf '%s\n' "${checked[@]}" |
    xargs -P "${NAMING_CHECK_JOBS:-2}" -n 4 clang-tidy -p "$build_dir" --quiet \
        >"$build_dir/naming-check.log" 2>&1 || true

# A header is reported through every source that includes it: once each, and only the project's.
findings=$(grep -E '^/.*: (warning|error): ' "$build_dir/naming-check.log" |
    sed "s|^$PWD/||" | grep -vE "$excluded" | sort -u || true)
if [ -n "$findings" ]; then
    echo "$findings"
    echo "naming-check: $(wc -l <<<"$findings") findings (full output in $build_dir/naming-check.log)" >&2
    exit 1
fi
echo "naming-check: ${#checked[@]} sources, no findings"
