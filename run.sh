#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it from the project root,
# where resources/icon/icon.png and resources/succulents resolve.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHALVORIN_BUILD_TESTS=OFF
cmake --build build/release --target Halvorin
exec build/release/Halvorin/Halvorin "$@"
