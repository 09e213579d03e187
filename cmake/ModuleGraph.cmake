# The README's diagram of which module uses which, written from the targets' own links so that it
# says what the build does. A link a public header needs (PUBLIC) is a thick arrow; one the module's
# sources alone need (PRIVATE) a thin one.
#
#   halvorin_module_graph(<output file> <target>...)
# writes a Mermaid block of the links among <target>s; cmake/CheckModuleGraph.cmake compares it with
# the README's.
function(halvorin_module_graph output)
    set(targets ${ARGN})
    set(lines "```mermaid" "graph TD")
    foreach(target IN LISTS targets)
        get_target_property(folder ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
        list(APPEND lines "    ${target}[\"${folder}\"]")
    endforeach()
    foreach(target IN LISTS targets)
        get_target_property(linked ${target} LINK_LIBRARIES)
        get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
        foreach(other IN LISTS linked)
            if(NOT other IN_LIST targets)
                continue()
            endif()
            if(other IN_LIST interface)
                list(APPEND lines "    ${target} ==> ${other}")
            else()
                list(APPEND lines "    ${target} --> ${other}")
            endif()
        endforeach()
    endforeach()
    list(APPEND lines "```")
    list(JOIN lines "\n" text)
    file(WRITE "${output}" "${text}\n")
endfunction()
