# The notices of what the Windows packages ship, written into the install folder at install time,
# once the shipped programs and DLLs are known. Each shipped .exe and .dll is looked up in the
# components table (packaging/windows/components.txt); a file no row names stops the install. Each
# component's notice is the copyright file of its Debian package on this machine, and the licences
# those files name by their Debian path (/usr/share/common-licenses/...) come along, since a
# Windows machine has no such folder. Writes LICENSE.txt (Halvorin's own) and notices/, whose
# README.txt names every shipped file with its component, licence, notice and the Debian source it
# was built from.
#
#   halvorin_write_notices(<install-folder> <components-table> <LICENSE> <version> <dep-prefix>...)
#
# <dep-prefix>... are the prefixes scripts/windows/deps.sh built, each beside the source-version
# file naming the Debian source it was built from (and debian-version, its Debian version, in
# builds that recorded it): a component built there must come from the same Debian source as the
# package whose notice is shipped, or the notice might not be its own.

function(halvorin_read_components table)
    file(STRINGS "${table}" rows REGEX "^[^#].*[|]")
    set(components)
    foreach(row ${rows})
        string(REPLACE "|" ";" fields "${row}")
        list(TRANSFORM fields STRIP)
        list(LENGTH fields count)
        if(NOT count EQUAL 5)
            message(FATAL_ERROR "${table}: a row needs five columns: ${row}")
        endif()
        list(GET fields 0 component)
        list(GET fields 1 package_${component})
        list(GET fields 2 recipe_${component})
        list(GET fields 3 licence_${component})
        list(GET fields 4 globs)
        string(REGEX REPLACE "[ \t]+" ";" globs "${globs}")
        # A shell pattern as a regular expression over the path in the install folder.
        set(patterns)
        foreach(glob ${globs})
            string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${glob}")
            string(REPLACE "*" "[^/]*" pattern "${pattern}")
            list(APPEND patterns "^${pattern}$")
        endforeach()
        list(APPEND components ${component})
        foreach(var package recipe licence)
            set(${var}_${component} "${${var}_${component}}" PARENT_SCOPE)
        endforeach()
        set(patterns_${component} "${patterns}" PARENT_SCOPE)
    endforeach()
    set(components ${components} PARENT_SCOPE)
endfunction()

# Sets source_<component> to "<Debian source package> <version>" of the component's package.
function(halvorin_debian_source component)
    set(package "${package_${component}}")
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" "${package}"
                    OUTPUT_VARIABLE source RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR source STREQUAL "")
        message(FATAL_ERROR "the notice of ${component} is the copyright file of the Debian "
                            "package ${package}, which is not installed")
    endif()
    set(source_${component} "${source}" PARENT_SCOPE)
endfunction()

# Fails unless the cached build of `recipe` came from the Debian source of the shipped notice.
function(halvorin_check_built_from component prefixes)
    set(recipe "${recipe_${component}}")
    string(REPLACE " " ";" source "${source_${component}}")
    list(GET source 0 name)
    list(GET source 1 version)
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${version}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    foreach(prefix ${prefixes})
        get_filename_component(dir "${prefix}" DIRECTORY)
        get_filename_component(dir_name "${dir}" NAME)
        string(REGEX REPLACE "-[0-9a-f]+$" "" dep "${dir_name}")
        if(dep STREQUAL recipe AND EXISTS "${dir}/source-version")
            file(STRINGS "${dir}/source-version" built LIMIT_COUNT 1)
            set(expected "${name}-${upstream}")
            # Builds since the Debian version was recorded are held to it whole.
            if(EXISTS "${dir}/debian-version")
                file(STRINGS "${dir}/debian-version" debian_version LIMIT_COUNT 1)
                string(APPEND built " ${debian_version}")
                string(APPEND expected " ${version}")
            endif()
            if(NOT built STREQUAL expected)
                message(FATAL_ERROR "${component} was built from ${built}, but the notice shipped "
                                    "for it is that of ${name} ${version} (Debian package "
                                    "${package_${component}}): update one to match the other")
            endif()
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no Windows build of ${recipe} (scripts/windows/deps/${recipe}.sh) among "
                        "the dependency prefixes, so ${component}'s source is unknown")
endfunction()

function(halvorin_write_notices folder table licence version)
    set(prefixes ${ARGN})
    halvorin_read_components("${table}")

    file(GLOB_RECURSE shipped RELATIVE "${folder}" "${folder}/*.exe" "${folder}/*.dll")
    list(SORT shipped)
    set(used)
    set(file_rows)
    foreach(file ${shipped})
        set(owners)
        foreach(component ${components})
            foreach(pattern ${patterns_${component}})
                if(file MATCHES "${pattern}")
                    list(APPEND owners ${component})
                    break()
                endif()
            endforeach()
        endforeach()
        if(NOT owners)
            message(FATAL_ERROR "${file} is shipped, but no row of ${table} names it: add its "
                                "component, whose licence asks for its notice to be passed on")
        endif()
        foreach(component ${owners})
            list(APPEND used ${component})
            if(package_${component} STREQUAL "-")
                set(notice "LICENSE.txt")
            else()
                set(notice "notices\\${component}.txt")
            endif()
            string(REPLACE "/" "\\" windows_file "${file}")
            list(APPEND file_rows "${windows_file}|${component}|${licence_${component}}|${notice}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES used)

    file(REMOVE_RECURSE "${folder}/notices")
    set(common_licences)
    set(source_rows)
    foreach(component ${used})
        if(package_${component} STREQUAL "-")
            configure_file("${licence}" "${folder}/LICENSE.txt" COPYONLY)
            continue()
        endif()
        halvorin_debian_source(${component})
        set(copyright "/usr/share/doc/${package_${component}}/copyright")
        if(NOT EXISTS "${copyright}")
            message(FATAL_ERROR "${copyright} is missing: reinstall ${package_${component}}")
        endif()
        configure_file("${copyright}" "${folder}/notices/${component}.txt" COPYONLY)
        file(STRINGS "${copyright}" lines REGEX "/usr/share/common-licenses/")
        string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" named
               "${lines}")
        list(APPEND common_licences ${named})
        if(recipe_${component} STREQUAL "-")
            set(how "Debian's own mingw-w64 build, package ${package_${component}}")
        else()
            halvorin_check_built_from(${component} "${prefixes}")
            set(how "built with mingw-w64 by scripts/windows/deps/${recipe_${component}}.sh")
        endif()
        list(APPEND source_rows "${component}|${source_${component}}|${how}")
    endforeach()
    list(REMOVE_DUPLICATES common_licences)
    list(SORT common_licences)
    set(common_names)
    foreach(path ${common_licences})
        get_filename_component(name "${path}" NAME)
        file(REAL_PATH "${path}" real)
        configure_file("${real}" "${folder}/notices/common-licenses/${name}" COPYONLY)
        list(APPEND common_names "${name}")
    endforeach()
    string(REPLACE ";" ", " common_names "${common_names}")

    set(text "Halvorin ${version} for Windows: licences and notices

Halvorin itself is published under the MIT licence: LICENSE.txt.

It ships libraries of others beside it, each under its own licence. The notice of each is the
copyright file of the Debian package it comes from, as Debian ships it, in notices\\. Where such a
file names a licence by its path on a Debian system (/usr/share/common-licenses/NAME), the text is
in notices\\common-licenses\\NAME (${common_names}).

Every shipped file, its component, licence and notice
-----------------------------------------------------
")
    foreach(row ${file_rows})
        string(REPLACE "|" ";" row "${row}")
        list(GET row 0 file)
        list(GET row 1 component)
        list(GET row 2 short)
        list(GET row 3 notice)
        string(APPEND text "${file}\n    component ${component}; licence ${short}; notice ${notice}\n")
    endforeach()
    string(APPEND text "
The Debian source each component was built from
-----------------------------------------------
")
    foreach(row ${source_rows})
        string(REPLACE "|" ";" row "${row}")
        list(GET row 0 component)
        list(GET row 1 source)
        list(GET row 2 how)
        string(APPEND text "${component}: Debian source package ${source}; ${how}\n")
    endforeach()
    string(APPEND text "
The libraries built here were cross-compiled from Debian's source packages as Debian publishes
them (its patches applied) by the recipes in scripts/windows/deps/ of Halvorin's source, with the
options written there; scripts/windows/deps.sh runs them. Every source named above can be had from
Debian with `apt-get source PACKAGE=VERSION`, or from
https://snapshot.debian.org/package/PACKAGE/VERSION/; Halvorin's own source is published with the
same version.

Qt is used under the GNU LGPL version 3. Its DLLs (Qt5*.dll) and plugins (platforms\\, styles\\,
imageformats\\) are ordinary shared libraries that the program loads at run time, so you may
replace them with your own build of the same Qt version, for example one built from the Debian
source above with the options in scripts/windows/deps/qtbase.sh and the same compiler (mingw-w64
for x86-64 with POSIX threads).
")
    file(WRITE "${folder}/notices/README.txt" "${text}")
endfunction()
