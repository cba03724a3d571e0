# Runs a builder twice over the same input into fresh files and fails unless the two outputs
# are byte for byte the same. -DBUILDER, -DINPUT_FLAG and -DINPUT (the argument that names the
# input, and the input), -DEXTRA (one more argument, or none), -DEXTENSION (the output's),
# -DWHAT (what it writes, for the messages), -DWORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${BUILDER}" NAME_WE)
foreach(run first second)
    execute_process(
        COMMAND "${BUILDER}" ${INPUT_FLAG} "${INPUT}" --out "${WORK}/${run}${EXTENSION}" ${EXTRA}
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name} failed on the ${run} run: ${errors}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/first${EXTENSION}"
                        "${WORK}/second${EXTENSION}"
                RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "the two runs wrote different ${WHAT}")
endif()
file(SIZE "${WORK}/first${EXTENSION}" size)
message(STATUS "two runs wrote the same ${size} bytes")
file(REMOVE_RECURSE "${WORK}")
