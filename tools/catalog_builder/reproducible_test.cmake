# Runs the catalog builder twice over the same sources into fresh files and fails unless the
# two containers are byte for byte the same. -DBUILDER, -DROADS, -DWORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(run first second)
    execute_process(
        COMMAND "${BUILDER}" --roads "${ROADS}" --out "${WORK}/${run}.gtr"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "catalog_builder failed on the ${run} run: ${errors}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/first.gtr" "${WORK}/second.gtr"
                RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "the two runs wrote different catalogs")
endif()
file(SIZE "${WORK}/first.gtr" size)
message(STATUS "two runs wrote the same ${size} bytes")
file(REMOVE_RECURSE "${WORK}")
