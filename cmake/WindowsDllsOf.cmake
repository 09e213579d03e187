# The DLLs that Windows binaries load from one folder, directly or through one another: read from
# their import tables with objdump, so a package holds what the program uses and no more. DLLs not
# in the folder come with Windows. (file(GET_RUNTIME_DEPENDENCIES) compares DLL names in lower
# case, which misses them on a case-sensitive build machine.)
#
#   halvorin_dlls_of(<out-var> <objdump> <folder> <binary>...)
function(halvorin_dlls_of out objdump folder)
    set(pending ${ARGN})
    set(found)
    while(pending)
        list(POP_FRONT pending binary)
        execute_process(COMMAND "${objdump}" -p "${binary}" OUTPUT_VARIABLE imports
                        COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${imports}")
        foreach(line ${names})
            string(REGEX REPLACE "^DLL Name: " "" name "${line}")
            set(dll "${folder}/${name}")
            list(FIND found "${dll}" seen)
            if(EXISTS "${dll}" AND seen EQUAL -1)
                list(APPEND found "${dll}")
                list(APPEND pending "${dll}")
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()
