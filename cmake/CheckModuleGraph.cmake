# Compares the README's module diagram, the Mermaid block after the marker line below, with the one
# the build wrote (cmake/ModuleGraph.cmake); with -DUPDATE=ON puts the build's in its place.
#
#   cmake -DREADME=README.md -DGRAPH=<build>/module-graph.md [-DUPDATE=ON] -P cmake/CheckModuleGraph.cmake
set(marker "<!-- The diagram below is written by the build: see cmake/ModuleGraph.cmake. -->")
file(READ "${README}" readme)
file(READ "${GRAPH}" graph)

string(FIND "${readme}" "${marker}\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${README} has no line \"${marker}\" above its module diagram")
endif()
string(LENGTH "${marker}\n" marker_length)
math(EXPR block_start "${start} + ${marker_length}")
string(SUBSTRING "${readme}" ${block_start} -1 after_marker)
# The block runs to its closing fence, the second line that is one.
string(FIND "${after_marker}" "\n```\n" fence)
if(fence EQUAL -1)
    message(FATAL_ERROR "${README}: the module diagram after \"${marker}\" has no closing ```")
endif()
math(EXPR block_length "${fence} + 5")
string(SUBSTRING "${after_marker}" 0 ${block_length} block)

if(block STREQUAL graph)
    return()
endif()
if(UPDATE)
    string(SUBSTRING "${readme}" 0 ${block_start} before)
    string(SUBSTRING "${after_marker}" ${block_length} -1 rest)
    file(WRITE "${README}" "${before}${graph}${rest}")
    message(STATUS "${README}: module diagram brought up to date")
    return()
endif()
message(FATAL_ERROR "The module diagram in ${README} differs from the links the build has:\n"
    "--- README\n${block}--- build\n${graph}"
    "Bring it up to date with:\n"
    "  cmake -DREADME=${README} -DGRAPH=${GRAPH} -DUPDATE=ON -P ${CMAKE_CURRENT_LIST_FILE}")
