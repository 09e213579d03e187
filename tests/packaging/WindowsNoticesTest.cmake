# The notice step of the Windows packages against a made-up dependency cache, run with
#   cmake -DSOURCE_DIR=<source tree> -DWORK=<empty folder> -P WindowsNoticesTest.cmake
# Its cache entries record Debian versions no machine has installed: the notices must come from
# the entries themselves, whatever binary packages the machine holds.

if(DEFINED RUN_FOLDER)
    # One run of the step itself, in a process of its own so that a refusal can be seen.
    include("${SOURCE_DIR}/cmake/WindowsNotices.cmake")
    halvorin_write_notices("${RUN_FOLDER}" "${RUN_TABLE}" "${SOURCE_DIR}/LICENSE" 1.0 ${RUN_PREFIXES})
    return()
endif()

function(fail)
    message(FATAL_ERROR "WindowsNoticesTest: ${ARGN}")
endfunction()

# A cache entry as scripts/windows/deps.sh leaves it.
function(make_entry var recipe folder version copyright)
    set(dir "${WORK}/cache/${recipe}-0123456789ab")
    file(MAKE_DIRECTORY "${dir}/prefix")
    file(WRITE "${dir}/source-version" "${folder}\n")
    file(WRITE "${dir}/debian-version" "${version}\n")
    file(WRITE "${dir}/copyright" "${copyright}")
    file(WRITE "${dir}/done" "")
    list(APPEND ${var} "${dir}/prefix")
    set(${var} ${${var}} PARENT_SCOPE)
endfunction()

function(make_shipped folder)
    file(REMOVE_RECURSE "${folder}")
    foreach(name ${ARGN})
        file(WRITE "${folder}/${name}" "MZ")
    endforeach()
endfunction()

# Runs the step; sets <status_var> and <output_var>.
function(run_step status_var output_var folder table prefixes)
    execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SOURCE_DIR} -DRUN_FOLDER=${folder}
                            -DRUN_TABLE=${table} "-DRUN_PREFIXES=${prefixes}"
                            -P "${CMAKE_CURRENT_LIST_FILE}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${status_var} "${status}" PARENT_SCOPE)
    set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
set(libpng_notice "libpng notice of 1.6.39-2+deb12u99\nLicense: GPL-2\n see /usr/share/common-licenses/GPL-2\n")
set(prefixes)
make_entry(prefixes libpng libpng1.6-1.6.39 1.6.39-2+deb12u99 "${libpng_notice}")
# An epoch, which the source folder's name leaves out.
make_entry(prefixes libjpeg-turbo libjpeg-turbo-2.1.5 1:2.1.5-9 "libjpeg-turbo notice\n")
set(table "${WORK}/components.txt")
file(WRITE "${table}" "# component | Debian package | recipe | licence | files
halvorin      | -          | -             | MIT    | Halvorin.exe
libpng        | -          | libpng        | Libpng | libpng*.dll
libjpeg-turbo | -          | libjpeg-turbo | IJG    | libjpeg*.dll
base          | base-files | -             | GPL    | base.dll
")
set(shipped Halvorin.exe libpng16-16.dll libjpeg-8.dll base.dll)

make_shipped("${WORK}/install" ${shipped})
run_step(status out "${WORK}/install" "${table}" "${prefixes}")
if(NOT status EQUAL 0)
    fail("the step failed on a well-formed cache:\n${out}")
endif()
file(READ "${WORK}/install/notices/libpng.txt" shipped_notice)
if(NOT shipped_notice STREQUAL libpng_notice)
    fail("notices/libpng.txt is not the cache entry's copyright file:\n${shipped_notice}")
endif()
file(READ "${WORK}/install/notices/README.txt" readme)
file(READ /usr/share/doc/base-files/copyright base_notice)
file(READ "${WORK}/install/notices/base.txt" shipped_base_notice)
execute_process(COMMAND dpkg-query -W "-f=\${source:Version}" base-files OUTPUT_VARIABLE base_version)
foreach(expected
        "libpng: Debian source package libpng1.6 1.6.39-2+deb12u99; built with mingw-w64 by scripts/windows/deps/libpng.sh"
        "libjpeg-turbo: Debian source package libjpeg-turbo 1:2.1.5-9;"
        "base: Debian source package base-files ${base_version}; Debian's own mingw-w64 build, package base-files"
        "libpng16-16.dll\n    component libpng; licence Libpng; notice notices\\libpng.txt"
        "Halvorin.exe\n    component halvorin; licence MIT; notice LICENSE.txt")
    string(FIND "${readme}" "${expected}" at)
    if(at EQUAL -1)
        fail("notices/README.txt lacks \"${expected}\":\n${readme}")
    endif()
endforeach()
if(NOT shipped_base_notice STREQUAL base_notice)
    fail("notices/base.txt is not base-files' installed copyright file")
endif()
if(NOT EXISTS "${WORK}/install/notices/common-licenses/GPL-2" OR NOT EXISTS "${WORK}/install/LICENSE.txt")
    fail("the licence named by its Debian path, or Halvorin's own, was not shipped")
endif()

# What the step must refuse, each with the reason it gives.
set(broken "${WORK}/broken-cache")
file(COPY "${WORK}/cache/" DESTINATION "${broken}")
file(REMOVE "${broken}/libpng-0123456789ab/copyright")
# The cases' fields are split at "|" and their prefixes at ",", since a list would split them at ";".
string(REPLACE ";" "," listed "${prefixes}")
string(REPLACE "${WORK}/cache/" "${broken}/" broken_listed "${listed}")
file(WRITE "${WORK}/both.txt" "x | base-files | libpng | MIT | *.dll\n")
file(WRITE "${WORK}/missing.txt" "libpng | - | libwebp | BSD | *.dll\n")
set(cases
    "a file no row names|${table}|${listed}|unknown.dll|unknown.dll is shipped, but no row"
    "an entry made before the cache kept its notice|${table}|${broken_listed}|libpng16-16.dll|has no copyright"
    "a row naming a package and a recipe|${WORK}/both.txt|${listed}|a.dll|names both a Debian package and a recipe"
    "a recipe with no cache entry|${WORK}/missing.txt|${listed}|a.dll|no Windows build of libwebp")
foreach(case ${cases})
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 what)
    list(GET case 1 case_table)
    list(GET case 2 case_prefixes)
    list(GET case 3 case_file)
    list(GET case 4 expected)
    string(REPLACE "," ";" case_prefixes "${case_prefixes}")
    make_shipped("${WORK}/install" ${case_file})
    run_step(status out "${WORK}/install" "${case_table}" "${case_prefixes}")
    # CMake wraps its messages at any space.
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    string(FIND "${out}" "${expected}" at)
    if(status EQUAL 0 OR at EQUAL -1)
        fail("${what}: expected a refusal saying \"${expected}\", got status ${status}:\n${out}")
    endif()
endforeach()
message(STATUS "WindowsNoticesTest: passed")
