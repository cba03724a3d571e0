# Prints the files of the source lists named in SOURCE_LISTS (;-separated names of the lists
# of cmake/sources.cmake), one per line, from the project root, for scripts that build outside
# CMake:
#   cmake -DSOURCE_LISTS="WAYLEDGER_CATALOG_SOURCES;WAYLEDGER_POSIX_SOURCES" -P cmake/print_sources.cmake
include("${CMAKE_CURRENT_LIST_DIR}/sources.cmake")
foreach(list IN LISTS SOURCE_LISTS)
    if(NOT DEFINED ${list})
        message(FATAL_ERROR "no source list ${list} in cmake/sources.cmake")
    endif()
    foreach(file IN LISTS ${list})
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${file}")
    endforeach()
endforeach()
