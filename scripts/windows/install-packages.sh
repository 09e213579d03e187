#!/usr/bin/env bash
# The Debian packages the Windows build, its Wine tests and its installer need, beside the
# project's own (see scripts/install-deps.sh).
set -euo pipefail
exec "$(dirname "$0")/../install-deps.sh" \
    g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev nasm dpkg-dev \
    wine wine64 nsis fonts-noto-cjk xvfb xauth zip unzip locales
