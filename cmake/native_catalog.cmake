# Brings the native build's road catalog up to date for the Windows build: configures
# build/linux with the same road data when it is not configured (or configured with other
# data), then builds its road_catalog target. -DSOURCE_DIR, -DNATIVE_BUILD_DIR, -DROAD_DATA,
# -DCATALOG_FILE.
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
    COMMAND "${CMAKE_COMMAND}" --build "${NATIVE_BUILD_DIR}" --target road_catalog
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the road catalog in ${NATIVE_BUILD_DIR} failed")
endif()
if(NOT EXISTS "${CATALOG_FILE}")
    message(FATAL_ERROR "the native build made no catalog at ${CATALOG_FILE}")
endif()
# The native build may have found nothing to do; the file still answers for these inputs now.
file(TOUCH_NOCREATE "${CATALOG_FILE}")
