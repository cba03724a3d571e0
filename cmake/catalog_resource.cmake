# The road catalog as resource data: RT_RCDATA, integer id 2, language 1033. The container is
# made by the native build (build/linux, target road_catalog), which owns the builder and its
# GDAL dependency; this build only asks it to bring the container up to date.
if(NOT IS_DIRECTORY "${WAYLEDGER_ROAD_DATA}")
    message(FATAL_ERROR
        "No road data at WAYLEDGER_ROAD_DATA=${WAYLEDGER_ROAD_DATA}. The catalog is built from "
        "that folder; configure with -DWAYLEDGER_ROAD_DATA=<folder>.")
endif()

set(WAYLEDGER_NATIVE_BUILD_DIR "${CMAKE_SOURCE_DIR}/build/linux")
file(GLOB_RECURSE WAYLEDGER_ROAD_DATA_FILES CONFIGURE_DEPENDS "${WAYLEDGER_ROAD_DATA}/*")
file(GLOB WAYLEDGER_CATALOG_BUILDER_SOURCES CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/tools/CMakeLists.txt"
     "${CMAKE_SOURCE_DIR}/tools/catalog_builder/*"
     "${CMAKE_SOURCE_DIR}/catalog/container_writer.*"
     "${CMAKE_SOURCE_DIR}/catalog/byte_order.h"
     "${CMAKE_SOURCE_DIR}/catalog/state_table.*")

add_custom_command(
    OUTPUT "${WAYLEDGER_CATALOG_FILE}"
    COMMAND "${CMAKE_COMMAND}"
            "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
            "-DNATIVE_BUILD_DIR=${WAYLEDGER_NATIVE_BUILD_DIR}"
            "-DROAD_DATA=${WAYLEDGER_ROAD_DATA}"
            "-DCATALOG_FILE=${WAYLEDGER_CATALOG_FILE}"
            -P "${CMAKE_SOURCE_DIR}/cmake/native_catalog.cmake"
    DEPENDS ${WAYLEDGER_ROAD_DATA_FILES} ${WAYLEDGER_CATALOG_BUILDER_SOURCES}
            "${CMAKE_SOURCE_DIR}/cmake/native_catalog.cmake"
    COMMENT "Bringing the road catalog of the native build up to date"
    VERBATIM)
add_custom_target(catalog_container DEPENDS "${WAYLEDGER_CATALOG_FILE}")

# windres takes the path in a quoted string: forward slashes need no escaping.
file(TO_CMAKE_PATH "${WAYLEDGER_CATALOG_FILE}" WAYLEDGER_CATALOG_RC_PATH)
set(WAYLEDGER_CATALOG_RC "${CMAKE_BINARY_DIR}/resources/catalog.rc")
configure_file("${CMAKE_SOURCE_DIR}/resources/catalog.rc.in" "${WAYLEDGER_CATALOG_RC}" @ONLY)
set_source_files_properties("${WAYLEDGER_CATALOG_RC}" PROPERTIES
    OBJECT_DEPENDS "${WAYLEDGER_CATALOG_FILE}")
target_sources(Wayledger PRIVATE "${WAYLEDGER_CATALOG_RC}")
add_dependencies(Wayledger catalog_container)
