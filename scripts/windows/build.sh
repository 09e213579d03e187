#!/usr/bin/env bash
# Builds Halvorin for Windows x86-64 on this Debian machine and checks it under Wine:
#   1. installs the Debian packages it needs and builds (or reuses) the Windows builds of the
#      dependencies from Debian's sources (scripts/windows/deps.sh; the first run takes about an
#      hour, and changes this machine: it switches the mingw-w64 compilers' alternatives to the
#      -posix ones and adds a deb-src twin of the Debian archive entries to apt's sources);
#   2. cross-compiles the program, the demo-site server and every test into build/windows;
#   3. runs the test suite under Wine;
#   4. makes the installer and the portable zip (build/windows/Halvorin-<version>-win64.exe/.zip) and
#      checks the installer under Wine (scripts/windows/check-installer.sh).
#
#   scripts/windows/build.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/common.sh
source scripts/windows/wine.sh

build=build/windows
timed() {
    local started=$SECONDS
    "$@"
    echo "-- $1 ${2:-}: $((SECONDS - started)) s"
}

scripts/windows/install-packages.sh
export JOBS=${JOBS:-$(nproc)}
if ! windows_deps_ready; then
    timed scripts/windows/deps.sh --setup-machine
fi

# The prefixes' names hold their recipes' hashes, which a preset cannot compute.
timed cmake --preset windows -DHALVORIN_WINDOWS_PREFIX="$(windows_prefixes ';')"
timed cmake --build --preset windows

start_wine "$PWD/$build/wine"
timed ctest --preset windows -j "$(nproc)" "$@"

(cd "$build" && timed cpack -G "NSIS;ZIP" >cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
timed scripts/windows/check-installer.sh "$build"/Halvorin-*-win64.exe
ls -l "$build"/Halvorin-*-win64.*
