# Shared by the Windows scripts: where the dependency builds are cached and how each is keyed.
# Each dependency is installed in its own prefix under the cache, named after a hash of its recipe
# (and of the toolchain file for those built with CMake), so changing one recipe rebuilds only that
# dependency and a second run reuses them all.

windows_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows_cache=${HALVORIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halvorin-windows}
windows_toolchain=$windows_root/cmake/mingw-w64-x86_64.cmake
# Small ones first: a broken recipe shows in minutes rather than after Qt's hour.
windows_deps=(libjpeg-turbo libpng libxml2 curl libwebp googletest cpp-httplib qtbase)

# dependency -> recipe hash (12 hex digits)
windows_dep_key() {
    local recipe=$windows_root/scripts/windows/deps/$1.sh inputs
    inputs=("$recipe")
    if grep -q 'windows_cmake' "$recipe"; then
        inputs+=("$windows_toolchain" "$windows_root/scripts/windows/deps/cmake.sh")
    fi
    cat "${inputs[@]}" | sha256sum | cut -c1-12
}

windows_dep_dir() { echo "$windows_cache/$1-$(windows_dep_key "$1")"; }
windows_dep_prefix() { echo "$(windows_dep_dir "$1")/prefix"; }
# An entry made before the cache kept its source's copyright file is made again.
windows_dep_ready() { [ -f "$(windows_dep_dir "$1")/done" ] && [ -f "$(windows_dep_dir "$1")/copyright" ]; }

windows_deps_ready() {
    local dep
    for dep in "${windows_deps[@]}"; do
        windows_dep_ready "$dep" || return 1
    done
}

# Every dependency's prefix, separated by $1 (";" for CMake lists, ":" for search paths).
windows_prefixes() {
    local dep out=""
    for dep in "${windows_deps[@]}"; do
        out+="${out:+$1}$(windows_dep_prefix "$dep")"
    done
    echo "$out"
}
