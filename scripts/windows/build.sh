#!/usr/bin/env bash
# Builds Halvorin for Windows x86-64 on this Debian machine and checks it under Wine:
#   1. installs the Debian packages it needs and builds (or reuses) the Windows builds of the
#      dependencies from Debian's sources (scripts/windows/deps.sh; the first run takes about an
#      hour, and changes this machine: it switches the mingw-w64 compilers' alternatives to the
#      -posix ones and adds a deb-src twin of the Debian archive entries to apt's sources);
#   2. cross-compiles the program, the demo-site server and every test into build/windows;
#   3. runs the test suite under Wine, then again under Wine as a Chinese Windows (code page 936,
#      locale 0804), as most of the program's users run it; for that it generates the Linux
#      locale zh_CN.UTF-8 when the machine lacks it (/etc/locale.gen, locale-gen), since Wine
#      cannot name a non-ASCII file on the Linux side without it;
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

# Now and then, with every core busy, Wine fails to start a test's program at all: it ends at once
# with no output, in a different test each time. Such a test runs once more; one that fails twice
# fails the suite.
wine_ctest() {
    timed ctest --preset windows -j "$(nproc)" --repeat until-pass:2 "$@"
}

start_wine "$PWD/$build/wine"
wine_ctest "$@"

# The same tests as a Chinese Windows, in a prefix of its own: Wine takes the code page and the
# locale from LANG, and keeps them in the prefix's registry.
chinese=zh_CN.UTF-8
ensure_chinese_locale
(
    unset LC_ALL LC_CTYPE LC_MESSAGES
    export LANG=$chinese
    start_wine "$PWD/$build/wine-zh_CN"
    # A prefix that came out otherwise would run the tests as an English Windows, unseen.
    locale_id=$(wine reg query 'HKCU\Control Panel\International' /v Locale 2>/dev/null |
        awk '$1 == "Locale" {print $3}' | tr -d '\r')
    code_page=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP \
        2>/dev/null | awk '$1 == "ACP" {print $3}' | tr -d '\r')
    if [ "$locale_id" != 00000804 ] || [ "$code_page" != 936 ]; then
        echo "Wine did not start as a Chinese Windows: locale '$locale_id', code page '$code_page'" >&2
        exit 1
    fi
    echo "-- the tests again as a Chinese Windows: locale $locale_id, code page $code_page"
    wine_ctest "$@"
)

(cd "$build" && timed cpack -G "NSIS;ZIP" >cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
timed scripts/windows/check-installer.sh "$build"/Halvorin-*-win64.exe
ls -l "$build"/Halvorin-*-win64.*
