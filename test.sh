#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# The same steps as `cmake --workflow --preset test`, run one by one to pass ctest the job count and
# any arguments given here.
cmake --preset test
cmake --build --preset test
ctest --preset test -j "$(nproc)" "$@"
