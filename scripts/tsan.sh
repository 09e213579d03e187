#!/usr/bin/env bash
# Builds the tests whose threads meet with ThreadSanitizer in build/tsan and runs them: those
# labelled `threads` (cmake/AddTest.cmake), the window's update and completion tests (a worker
# thread crawling, and the collection listed on a thread of its own, while the GUI thread queries
# and proposes) and the crawler's and fetcher's tests (each talking to a server thread). Any report
# fails the run.
#
#   scripts/tsan.sh [extra ctest arguments]
#
# tests/tsan.supp holds the suppressions, for uninstrumented libraries only; see the comments there.
# The tsan presets in CMakePresets.json name the programs, the label and the sanitizer's options.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)" "$@"
