# Runs the catalog builder over a road folder with one bad record and fails unless the builder
# exits non-zero, names the file, the line and the record, and leaves no catalog behind (not
# even one from an earlier run). -DBUILDER, -DWORK.
file(REMOVE_RECURSE "${WORK}")
string(ASCII 1 separator)
file(WRITE "${WORK}/roads/highway-routes/highway-roads.txt"
     "ALUS84${separator}US Hwy 84${separator}x${separator}_p~iF~ps|U_ulLnnqC\n"
     "XXUS1${separator}US Hwy 1${separator}x\n")
file(WRITE "${WORK}/out/roads.gtr" "a catalog of an earlier run")
file(WRITE "${WORK}/out/roads.summary.txt" "its summary")
execute_process(
    COMMAND "${BUILDER}" --roads "${WORK}/roads" --out "${WORK}/out/roads.gtr"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected "highway-roads.txt: line 2 (record XXUS1): unknown state \"XX\"")
if(result EQUAL 0)
    message(FATAL_ERROR "the builder accepted a record of an unknown state")
endif()
string(FIND "${errors}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "expected the message '${expected}', got: ${errors}")
endif()
if(EXISTS "${WORK}/out/roads.gtr" OR EXISTS "${WORK}/out/roads.summary.txt")
    message(FATAL_ERROR "a failed build left a catalog behind")
endif()
message(STATUS "refused as expected: ${errors}")
file(REMOVE_RECURSE "${WORK}")
