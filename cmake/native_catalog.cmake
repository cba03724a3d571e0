# Brings a file the native build makes up to date for the Windows build: configures build/linux
# with the same road data when it is not configured (or configured with other data), then
# builds its target NATIVE_TARGET (road_catalog unless given), which makes CATALOG_FILE.
# -DSOURCE_DIR, -DNATIVE_BUILD_DIR, -DROAD_DATA, -DCATALOG_FILE, [-DNATIVE_TARGET].
if(NOT NATIVE_TARGET)
    set(NATIVE_TARGET road_catalog)
endif()
set(configured_data "")
if(EXISTS "${NATIVE_BUILD_DIR}/CMakeCache.txt")
    file(STRINGS "${NATIVE_BUILD_DIR}/CMakeCache.txt" cached REGEX "^WAYLEDGER_ROAD_DATA:")
    string(REGEX REPLACE "^WAYLEDGER_ROAD_DATA:[A-Z]+=" "" configured_data "${cached}")
endif()
# The same folder may be spelt differently (a cache PATH given on the command line is made
# absolute): compare where the two names lead.
get_filename_component(wanted_data "${ROAD_DATA}" REALPATH)
if(configured_data)
    get_filename_component(configured_data "${configured_data}" REALPATH)
endif()
if(NOT configured_data STREQUAL wanted_data)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --preset linux "-DWAYLEDGER_ROAD_DATA=${ROAD_DATA}"
        WORKING_DIRECTORY "${SOURCE_DIR}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configuring the native build in ${NATIVE_BUILD_DIR} failed")
    endif()
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" --build "${NATIVE_BUILD_DIR}" --target ${NATIVE_TARGET}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building ${NATIVE_TARGET} in ${NATIVE_BUILD_DIR} failed")
endif()
if(NOT EXISTS "${CATALOG_FILE}")
    message(FATAL_ERROR "the native build made no ${CATALOG_FILE}")
endif()
# The native build may have found nothing to do; the file still answers for these inputs now.
file(TOUCH_NOCREATE "${CATALOG_FILE}")
