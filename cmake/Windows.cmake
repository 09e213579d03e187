# Windows builds (cross-compiled with cmake/mingw-w64-x86_64.cmake): compile settings, and a bin/
# folder in the build tree holding every program with the DLLs and Qt plugins it loads, so the tests
# run there under Wine just as the installed program runs.
enable_language(RC)

# windows.h would otherwise define min and max as macros; Windows 10 is the oldest system supported.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(halvorin_runtime_dir "${CMAKE_BINARY_DIR}/bin")

# Paths compiled into the tests are the build machine's; under Wine its root is drive Z:, and a
# path without a drive would be taken on whichever drive the test's working folder is.
if(CMAKE_CROSSCOMPILING)
    set(HALVORIN_HOST_PATH_PREFIX "Z:")
endif()

# The DLLs the programs load: mingw-w64's runtime and zlib, and those of the dependencies.
function(halvorin_runtime_dlls out)
    set(dlls)
    foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}")
            find_file(found_${name} ${name} PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH
                      NO_CMAKE_FIND_ROOT_PATH)
            set(found "${found_${name}}")
        endif()
        if(NOT EXISTS "${found}")
            message(FATAL_ERROR "mingw-w64 runtime ${name} not found")
        endif()
        list(APPEND dlls "${found}")
    endforeach()
    foreach(prefix ${HALVORIN_WINDOWS_PREFIX})
        file(GLOB prefix_dlls "${prefix}/bin/*.dll")
        list(APPEND dlls ${prefix_dlls})
    endforeach()
    set(${out} ${dlls} PARENT_SCOPE)
endfunction()

# Copies `source` into bin/<subdir>, stripped: the debug sections make up most of a mingw-w64 DLL
# (libstdc++ goes from 24 MB to 2 MB).
function(halvorin_stage_binary source subdir outputs)
    get_filename_component(name "${source}" NAME)
    set(target "${halvorin_runtime_dir}/${subdir}/${name}")
    add_custom_command(OUTPUT "${target}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${halvorin_runtime_dir}/${subdir}"
        COMMAND ${CMAKE_STRIP} --strip-unneeded -o "${target}" "${source}"
        DEPENDS "${source}" VERBATIM)
    set(${outputs} ${${outputs}} "${target}" PARENT_SCOPE)
endfunction()

# The Qt plugins loaded from bin/<folder>: the Windows platform and style, offscreen for the tests,
# and the image formats Qt does not build in.
set(HALVORIN_QT_PLUGINS
    platforms Qt5::QWindowsIntegrationPlugin
    platforms Qt5::QOffscreenIntegrationPlugin
    styles Qt5::QWindowsVistaStylePlugin
    imageformats Qt5::QJpegPlugin
    imageformats Qt5::QGifPlugin)

function(halvorin_stage_runtime)
    halvorin_runtime_dlls(dlls)
    set(staged)
    foreach(dll ${dlls})
        halvorin_stage_binary("${dll}" "" staged)
    endforeach()
    set(plugins ${HALVORIN_QT_PLUGINS})
    while(plugins)
        list(POP_FRONT plugins folder plugin)
        get_target_property(location ${plugin} LOCATION)
        halvorin_stage_binary("${location}" "${folder}" staged)
    endwhile()
    add_custom_target(windows_runtime ALL DEPENDS ${staged})
endfunction()
