# Cross-compiles for Windows x86-64 with Debian's mingw-w64 (the "posix" thread model, which
# std::thread and std::mutex need). Dependencies built by scripts/windows/deps.sh are found through
# HALVORIN_WINDOWS_PREFIX (a list of install prefixes); the build machine's own libraries never are.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(halvorin_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${halvorin_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${halvorin_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${halvorin_mingw}-windres)
set(CMAKE_AR ${halvorin_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${halvorin_mingw}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${halvorin_mingw}-strip CACHE FILEPATH "")
set(CMAKE_ASM_NASM_COMPILER nasm)

set(HALVORIN_WINDOWS_PREFIX "" CACHE PATH "Where the Windows builds of the dependencies are installed")
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${halvorin_mingw})
if(HALVORIN_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${HALVORIN_WINDOWS_PREFIX})
    list(APPEND CMAKE_PREFIX_PATH ${HALVORIN_WINDOWS_PREFIX})
    # pkg-config sees the Windows builds only, never the build machine's own .pc files.
    set(pkg_config_dirs)
    foreach(prefix ${HALVORIN_WINDOWS_PREFIX})
        list(APPEND pkg_config_dirs "${prefix}/lib/pkgconfig" "${prefix}/share/pkgconfig")
    endforeach()
    string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
    set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools built here run under Wine.
find_program(HALVORIN_WINE NAMES wine)
if(HALVORIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HALVORIN_WINE})
endif()
