#!/usr/bin/env bash
# Builds the Windows x86-64 builds of the program's dependencies from Debian's own source packages
# (Debian's patches applied) with mingw-w64, each into its own prefix under the cache (see
# common.sh), and skips those already there.
#
#   scripts/windows/deps.sh [--setup-machine] [dependency...]
#       (default: all; JOBS=N sets the parallelism)
#
# Qt takes about an hour with two jobs; each of the others a few minutes.
#
# Building them changes this machine, beyond the cache: the mingw-w64 compilers' alternatives are
# switched to the -posix ones, and a deb-src twin of the machine's Debian archive entries is added
# to apt's sources. It does so only with --setup-machine, which scripts/windows/build.sh passes on
# its first run (when a dependency is not cached yet); without it, it stops and says what it would
# change.
set -euo pipefail
source "$(dirname "$0")/common.sh"

jobs=${JOBS:-$(nproc)}
setup_machine=
if [ "${1:-}" = --setup-machine ]; then
    setup_machine=1
    shift
fi
requested=("$@")
[ ${#requested[@]} -eq 0 ] && requested=("${windows_deps[@]}")

declare -A source_package=(
    [libjpeg-turbo]=libjpeg-turbo [libpng]=libpng1.6 [libxml2]=libxml2 [curl]=curl [libwebp]=libwebp
    [googletest]=googletest [cpp-httplib]=cpp-httplib [qtbase]=qtbase-opensource-src
)

pending=()
for dep in "${requested[@]}"; do
    [ -n "${source_package[$dep]:-}" ] || { echo "unknown dependency: $dep" >&2; exit 2; }
    windows_dep_ready "$dep" || pending+=("$dep")
done
if [ ${#pending[@]} -eq 0 ]; then
    echo "Windows dependencies: all cached in $windows_cache"
    exit 0
fi

"$windows_root/scripts/windows/install-packages.sh"

# Stops before changing the machine unless asked to; says what it would change.
machine_change() {
    if [ -z "$setup_machine" ]; then
        echo "deps.sh would change this machine: $1." >&2
        echo "Run scripts/windows/build.sh, or scripts/windows/deps.sh --setup-machine, to allow it." >&2
        exit 1
    fi
}

# Machine change: the -posix compilers are the ones with std::thread, and Qt's build calls the
# unsuffixed names, so the system-wide alternatives are switched to them.
for tool in gcc g++; do
    posix=/usr/bin/x86_64-w64-mingw32-$tool-posix
    if [ "$(readlink -f "/usr/bin/x86_64-w64-mingw32-$tool")" != "$(readlink -f "$posix")" ]; then
        machine_change "update-alternatives --set x86_64-w64-mingw32-$tool $posix"
        update-alternatives --quiet --set "x86_64-w64-mingw32-$tool" "$posix"
    fi
done

# Machine change: the sources come from the archive this machine already installs from, through a
# deb-src twin of its Debian entries added to apt's sources.
if ! apt-cache showsrc qtbase-opensource-src 2>/dev/null | grep -q '^Package:'; then
    machine_change "a deb-src entry in /etc/apt/sources.list.d/halvorin-deb-src.sources (or .list)"
    list=/etc/apt/sources.list.d/halvorin-deb-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$list"
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${list%.sources}.list"
    fi
    apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

# The newest source the archive serves: a mirror's index can name a version its pool does not hold
# yet, and the one before it is then taken.
fetch_source() {
    local version
    apt-get source -qq "$1" && return 0
    for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rV); do
        apt-get source -qq "$1=$version" && return 0
    done
    return 1
}

for dep in "${pending[@]}"; do
    dir=$(windows_dep_dir "$dep")
    started=$(date +%s)
    echo "== $dep -> $dir ($(date +%H:%M:%S))"
    rm -rf "$dir"
    mkdir -p "$dir/fetch" "$dir/build" "$dir/prefix"
    (cd "$dir/fetch" && fetch_source "${source_package[$dep]}") >"$dir/fetch.log" 2>&1 ||
        { cat "$dir/fetch.log" >&2; exit 1; }
    src=$(find "$dir/fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    if ! (
        export SRC=$src BUILD=$dir/build PREFIX=$dir/prefix JOBS=$jobs TOOLCHAIN=$windows_toolchain
        set -euo pipefail
        source "$windows_root/scripts/windows/deps/cmake.sh"
        source "$windows_root/scripts/windows/deps/$dep.sh"
    ) >"$dir/build.log" 2>&1; then
        tail -n 40 "$dir/build.log" >&2
        echo "== $dep FAILED; full log: $dir/build.log" >&2
        exit 1
    fi
    basename "$src" >"$dir/source-version"
    # The shipped notice is this very source's copyright file, so that what it describes and what
    # was built can't differ, whatever binary packages the machine has installed.
    dpkg-parsechangelog -l "$src/debian/changelog" -S Version >"$dir/debian-version"
    cp "$src/debian/copyright" "$dir/copyright"
    rm -rf "$dir/build" "$dir/fetch"
    touch "$dir/done"
    echo "== $dep done in $(( ($(date +%s) - started) / 60 )) min, $(du -sh "$dir/prefix" | cut -f1)"
done
