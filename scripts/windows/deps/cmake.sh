# Configures, builds and installs a CMake project for Windows with the repository's toolchain file.
#   windows_cmake [extra cmake arguments...]    (in the recipe's environment: SRC, BUILD, PREFIX, JOBS)
windows_cmake() {
    cmake -S "$SRC" -B "$BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
    cmake --build "$BUILD" -j "$JOBS"
    cmake --install "$BUILD"
}
