#!/usr/bin/env bash
# Builds the update's and the crawler's tests with ThreadSanitizer in build/tsan and runs them: the
# window's update and completion tests (a worker thread crawling, and the collection listed on a
# thread of its own, while the GUI thread queries and proposes) and the crawler's and fetcher's
# tests (each talking to a server thread). Any report fails the run.
#
#   scripts/tsan.sh [extra ctest arguments]
#
# tests/tsan.supp holds the suppressions, for uninstrumented libraries only; see the comments there.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset tsan
cmake --build build/tsan --target window_tests crawler_tests crawler_fetch_tests

export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/tsan --output-on-failure -j "$(nproc)" \
    -R '^(UpdateTest|CompletionTest|SucculentCrawlerTest|RequestHeaders|Rows/HostileSiteTest|FetcherTest|HeaderSetTest)\.' "$@"
