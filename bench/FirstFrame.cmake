# The first-frame child of the start-up benchmark (FirstFrame.cpp): the program or its floor,
# reporting its first frame. Linked like the program and no more, so that both map what they would.
# Built with the benchmarks, and in Windows test builds, where scripts/windows/bench-startup.sh
# times it under Wine.
add_executable(halvorin_first_frame
    ${CMAKE_CURRENT_LIST_DIR}/FirstFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FirstFrameClock.h)
if(WIN32)
    target_sources(halvorin_first_frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FirstFrameClockWindows.cpp)
    # A console program, unlike the program, so that what it prints reaches the script under Wine.
    target_link_libraries(halvorin_first_frame PRIVATE psapi)
else()
    target_sources(halvorin_first_frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FirstFrameClockPosix.cpp
                                                ${CMAKE_CURRENT_LIST_DIR}/ProcessStatus.cpp)
endif()
target_include_directories(halvorin_first_frame PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(halvorin_first_frame PRIVATE halvorin_app)
halvorin_crawler_beside(halvorin_first_frame)
halvorin_warnings(halvorin_first_frame)
