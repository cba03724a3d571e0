# Runs the state outline builder twice over the same file into fresh files and fails unless the two
# resources are byte for byte the same. -DBUILDER, -DINPUT, -DWORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(run first second)
    execute_process(
        COMMAND "${BUILDER}" --in "${INPUT}" --out "${WORK}/${run}.gsl" --quiet
        RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "state_outline_builder failed on the ${run} run: ${errors}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/first.gsl" "${WORK}/second.gsl"
                RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "the two runs wrote different state-line resources")
endif()
file(SIZE "${WORK}/first.gsl" size)
message(STATUS "two runs wrote the same ${size} bytes")
file(REMOVE_RECURSE "${WORK}")
