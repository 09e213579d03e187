# The notices of what the Windows packages ship, written into the install folder at install time,
# once the shipped programs and DLLs are known. Each shipped .exe and .dll is looked up in the
# components table (packaging/windows/components.txt); a file no row names stops the install. A
# component built by scripts/windows/deps.sh takes as its notice the copyright file of the very
# Debian source that was built, kept in its cache entry, so that the notice and what it describes
# cannot differ whichever binary packages the machine has installed; one whose files come from a
# Debian package (mingw-w64's runtime, zlib) takes that installed package's copyright file. The
# licences those files name by their Debian path (/usr/share/common-licenses/...) come along, since
# a Windows machine has no such folder. Writes LICENSE.txt (Halvorin's own) and notices/, whose
# README.txt names every shipped file with its component, licence, notice and the Debian source it
# was built from.
#
#   halvorin_write_notices(<install-folder> <components-table> <LICENSE> <version> <dep-prefix>...)
#
# <dep-prefix>... are the prefixes scripts/windows/deps.sh built, each beside the cache entry's
# copyright, source-version (the unpacked source's folder) and debian-version files.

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
        # Halvorin's own files name neither; a library names where its files come from, which
        # is where its notice comes from too.
        if(package_${component} STREQUAL "-" AND recipe_${component} STREQUAL "-")
            set(own_${component} TRUE PARENT_SCOPE)
        elseif(NOT package_${component} STREQUAL "-" AND NOT recipe_${component} STREQUAL "-")
            message(FATAL_ERROR "${table}: ${component} names both a Debian package and a recipe; "
                                "its files come from one of them: ${row}")
        endif()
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

# Finds the cache entry scripts/windows/deps.sh made for `recipe` among the prefixes, and sets
# <out> to its folder.
function(halvorin_cache_entry out recipe prefixes)
    foreach(prefix ${prefixes})
        get_filename_component(dir "${prefix}" DIRECTORY)
        get_filename_component(dir_name "${dir}" NAME)
        string(REGEX REPLACE "-[0-9a-f]+$" "" dep "${dir_name}")
        if(dep STREQUAL recipe)
            set(${out} "${dir}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no Windows build of ${recipe} (scripts/windows/deps/${recipe}.sh) among "
                        "the dependency prefixes")
endfunction()

# Sets notice_<component> to the file shipped as the component's notice, source_<component> to
# "<Debian source package> <version>" it comes from and how_<component> to how it was made.
# A component built here takes the copyright file of the very source that was built, kept in its
# cache entry; one shipped as Debian built it, that of the installed package its files come from.
function(halvorin_component_notice component prefixes)
    set(package "${package_${component}}")
    set(recipe "${recipe_${component}}")
    if(NOT recipe STREQUAL "-")
        halvorin_cache_entry(dir "${recipe}" "${prefixes}")
        foreach(name copyright source-version debian-version)
            if(NOT EXISTS "${dir}/${name}")
                message(FATAL_ERROR "${dir} has no ${name}: it was made before the cache kept "
                                    "its source's notice; scripts/windows/deps.sh makes it again")
            endif()
        endforeach()
        # source-version is the unpacked source's folder, <source package>-<upstream version>.
        file(STRINGS "${dir}/source-version" folder LIMIT_COUNT 1)
        file(STRINGS "${dir}/debian-version" version LIMIT_COUNT 1)
        string(REGEX REPLACE "^[0-9]+:" "" upstream "${version}")
        string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
        string(LENGTH "-${upstream}" suffix_length)
        string(LENGTH "${folder}" folder_length)
        math(EXPR name_length "${folder_length} - ${suffix_length}")
        if(name_length LESS 1)
            message(FATAL_ERROR "${dir}: source ${folder} is not of version ${version}")
        endif()
        string(SUBSTRING "${folder}" 0 ${name_length} name)
        if(NOT "${name}-${upstream}" STREQUAL folder)
            message(FATAL_ERROR "${dir}: source ${folder} is not of version ${version}")
        endif()
        set(notice_${component} "${dir}/copyright" PARENT_SCOPE)
        set(source_${component} "${name} ${version}" PARENT_SCOPE)
        set(how_${component} "built with mingw-w64 by scripts/windows/deps/${recipe}.sh"
            PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" "${package}"
                    OUTPUT_VARIABLE source RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR source STREQUAL "")
        message(FATAL_ERROR "${component} ships files of the Debian package ${package}, which is "
                            "not installed, so its notice is unknown")
    endif()
    set(copyright "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS "${copyright}")
        message(FATAL_ERROR "${copyright} is missing: reinstall ${package}")
    endif()
    set(notice_${component} "${copyright}" PARENT_SCOPE)
    set(source_${component} "${source}" PARENT_SCOPE)
    set(how_${component} "Debian's own mingw-w64 build, package ${package}" PARENT_SCOPE)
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
            if(own_${component})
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
        if(own_${component})
            configure_file("${licence}" "${folder}/LICENSE.txt" COPYONLY)
            continue()
        endif()
        halvorin_component_notice(${component} "${prefixes}")
        set(copyright "${notice_${component}}")
        configure_file("${copyright}" "${folder}/notices/${component}.txt" COPYONLY)
        file(STRINGS "${copyright}" lines REGEX "/usr/share/common-licenses/")
        string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" named
               "${lines}")
        list(APPEND common_licences ${named})
        set(how "${how_${component}}")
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
copyright file (debian/copyright) of the Debian source it was built from, as Debian publishes it,
in notices\\. Where such a file names a licence by its path on a Debian system
(/usr/share/common-licenses/NAME), the text is in notices\\common-licenses\\NAME
(${common_names}).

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
