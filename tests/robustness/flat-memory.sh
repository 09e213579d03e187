#!/usr/bin/env bash
# Builds and runs the flat-memory check: an update of 2,000 items against a local server, whose
# resident memory must grow by less than 10 MB after the first 100 items. Takes up to half a minute.
#
#   tests/robustness/flat-memory.sh [build-dir]    (default build/flat-memory)
#
# The build directory must be configured with tests on and without a sanitizer, whose quarantine
# and shadow memory would swamp the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir="${1:-build/flat-memory}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake --preset test -B "$build_dir"
fi
if grep -Eq '^HALVORIN_SANITIZER:[A-Z]+=.+' "$build_dir/CMakeCache.txt"; then
    echo "flat-memory.sh: $build_dir is a sanitizer build; its memory figures mean nothing" >&2
    exit 2
fi
cmake --build "$build_dir" --target flat_memory
"$build_dir/tests/robustness/flat_memory"
