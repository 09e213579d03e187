# halvorin_add_test(<program> SOURCES <file>... LIBRARIES <library>... LABELS <label>...
#                   [PREFIX <prefix>] [THREADED_SUITES <suite>...] [SLOW_SUITES <suite>...])
#
# A GoogleTest program built with the project's warnings, its tests listed for ctest when ctest
# runs, each carrying LABELS, so that scripts select tests by what they need rather than by name:
#   unit     needs nothing but the program and the file system
#   http     talks to a local server
#   window   drives the real window on the offscreen platform
#   xserver  shows the real window on an X server (Xvfb) it starts itself; Linux only
#   slow     takes long enough to be left out of a quick run
# The suites named after THREADED_SUITES also carry `threads`: their threads meet each other (a
# worker crawling while the window queries, a client and a server thread), which the
# ThreadSanitizer run (scripts/tsan.sh) looks at. The suites named after SLOW_SUITES also carry
# `slow`, for a program whose other suites are quick.
#
# Every program is listed with 60 s to spare, not 5: under Wine a cold start alone can take more.
function(halvorin_add_test program)
    cmake_parse_arguments(PARSE_ARGV 1 test "" "PREFIX"
                          "SOURCES;LIBRARIES;LABELS;THREADED_SUITES;SLOW_SUITES")
    if(NOT test_LABELS)
        message(FATAL_ERROR "halvorin_add_test(${program}) needs LABELS")
    endif()
    add_executable(${program} ${test_SOURCES})
    target_link_libraries(${program} PRIVATE ${test_LIBRARIES})
    halvorin_warnings(${program})
    set(prefix)
    if(test_PREFIX)
        set(prefix TEST_PREFIX ${test_PREFIX})
    endif()
    gtest_discover_tests(${program} ${prefix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_LIST ${program}_TESTS)
    halvorin_label_tests(${program} "${test_PREFIX}" "${test_LABELS}"
                         "${test_THREADED_SUITES}" "${test_SLOW_SUITES}")
endfunction()

# The tests are only known once ctest lists them, so their labels are set by a script that ctest
# reads after the program's own list. (gtest_discover_tests' PROPERTIES would flatten a list of
# labels.)
function(halvorin_label_tests program prefix labels threads_suites slow_suites)
    string(REPLACE "." "\\\\." prefix "${prefix}")
    set(script_text "foreach(test IN LISTS ${program}_TESTS)\n    set(labels \"${labels}\")\n")
    foreach(extra threads slow)
        set(suites "${${extra}_suites}")
        if(suites)
            list(JOIN suites "|" suites)
            string(APPEND script_text
                "    if(test MATCHES \"^${prefix}(${suites})\\\\.\")\n"
                "        list(APPEND labels ${extra})\n"
                "    endif()\n")
        endif()
    endforeach()
    string(APPEND script_text
        "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"\${labels}\")\nendforeach()\n")
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${program}_labels.cmake")
    file(WRITE "${script}" "${script_text}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
