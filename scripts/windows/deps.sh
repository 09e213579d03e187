#!/usr/bin/env bash
# Builds the Windows x86-64 builds of the program's dependencies from Debian's own source packages
# (Debian's patches applied) with mingw-w64, each into its own prefix under the cache (see
# common.sh), and skips those already there.
#
#   scripts/windows/deps.sh [dependency...]     (default: all; JOBS=N sets the parallelism)
#
# Qt takes about an hour with two jobs; each of the others a few minutes.
set -euo pipefail
source "$(dirname "$0")/common.sh"

jobs=${JOBS:-$(nproc)}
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
# The -posix compilers are the ones with std::thread; Qt's build calls the unsuffixed names.
for tool in gcc g++; do
    update-alternatives --quiet --set "x86_64-w64-mingw32-$tool" "/usr/bin/x86_64-w64-mingw32-$tool-posix"
done

# The sources come from the archive this machine already installs from: a deb-src twin of its
# Debian entries.
if ! apt-cache showsrc qtbase-opensource-src 2>/dev/null | grep -q '^Package:'; then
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
    # The shipped notices name it; the build checks that they name the source built here.
    dpkg-parsechangelog -l "$src/debian/changelog" -S Version >"$dir/debian-version"
    rm -rf "$dir/build" "$dir/fetch"
    touch "$dir/done"
    echo "== $dep done in $(( ($(date +%s) - started) / 60 )) min, $(du -sh "$dir/prefix" | cut -f1)"
done
