# Runs the catalog builder with its ".partial" output file a link to /dev/full, where every
# write fails for want of space, and fails unless the builder notices: it must exit non-zero,
# name the file it could not write, not print "Wrote", and leave neither the link nor any
# catalog under the final name. -DBUILDER, -DWORK.
file(REMOVE_RECURSE "${WORK}")
string(ASCII 1 separator)
set(codes AL AK AZ AR CA CO CT DE DC FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO MT NE
          NV NH NJ NM NY NC ND OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY)
set(routes "")
foreach(code IN LISTS codes)
    string(APPEND routes
           "${code}SR1${separator}State Rte 1${separator}x${separator}_p~iF~ps|U_ulLnnqC\n")
endforeach()
file(WRITE "${WORK}/roads/highway-routes/highway-roads.txt" "${routes}")
file(MAKE_DIRECTORY "${WORK}/out")
file(WRITE "${WORK}/out/roads.gtr" "a catalog of an earlier run")
file(CREATE_LINK /dev/full "${WORK}/out/roads.gtr.partial" SYMBOLIC)
execute_process(
    COMMAND "${BUILDER}" --roads "${WORK}/roads" --out "${WORK}/out/roads.gtr"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0)
    message(FATAL_ERROR "the builder exited 0 after a failed write: ${output}")
endif()
string(FIND "${output}" "Wrote" wrote)
if(NOT wrote EQUAL -1)
    message(FATAL_ERROR "the builder said it wrote the catalog: ${output}")
endif()
set(expected "roads.gtr.partial: cannot be written")
string(FIND "${errors}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "expected the message '${expected}', got: ${errors}")
endif()
foreach(left roads.gtr roads.gtr.partial roads.summary.txt)
    if(EXISTS "${WORK}/out/${left}" OR IS_SYMLINK "${WORK}/out/${left}")
        message(FATAL_ERROR "a failed write left ${left} behind")
    endif()
endforeach()
message(STATUS "refused as expected: ${errors}")
file(REMOVE_RECURSE "${WORK}")
