# The state lines for cutting recorded drives as resource data: RT_RCDATA, integer id 4,
# language 1033. The resource is made by the native build (build/linux, target
# state_lines_resource), which owns the state outline builder and its GDAL dependency; this
# build only asks it to bring the file up to date.
set(WAYLEDGER_STATE_LINES_FILE "${CMAKE_SOURCE_DIR}/build/linux/catalog/wayledger-state-lines.gsl"
    CACHE FILEPATH "The state-line resource embedded in the executable")
file(GLOB WAYLEDGER_STATE_LINES_BUILDER_FILES CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/tools/state_outline_builder/*"
     "${CMAKE_SOURCE_DIR}/drive/state_line_*"
     "${CMAKE_SOURCE_DIR}/drive/plane_predicates.h"
     "${CMAKE_SOURCE_DIR}/catalog/state_table.*")

add_custom_command(
    OUTPUT "${WAYLEDGER_STATE_LINES_FILE}"
    COMMAND "${CMAKE_COMMAND}"
            "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
            "-DNATIVE_BUILD_DIR=${WAYLEDGER_NATIVE_BUILD_DIR}"
            "-DROAD_DATA=${WAYLEDGER_ROAD_DATA}"
            "-DCATALOG_FILE=${WAYLEDGER_STATE_LINES_FILE}"
            -DNATIVE_TARGET=state_lines_resource
            -P "${CMAKE_SOURCE_DIR}/cmake/native_catalog.cmake"
    DEPENDS "${WAYLEDGER_STATE_OUTLINE_DATA}" ${WAYLEDGER_STATE_LINES_BUILDER_FILES}
            "${CMAKE_SOURCE_DIR}/cmake/native_catalog.cmake"
    COMMENT "Bringing the state-line resource of the native build up to date"
    VERBATIM)
add_custom_target(state_lines_container DEPENDS "${WAYLEDGER_STATE_LINES_FILE}")

file(TO_CMAKE_PATH "${WAYLEDGER_STATE_LINES_FILE}" WAYLEDGER_STATE_LINES_RC_PATH)
set(WAYLEDGER_STATE_LINES_RC "${CMAKE_BINARY_DIR}/resources/state_lines.rc")
configure_file("${CMAKE_SOURCE_DIR}/resources/state_lines.rc.in" "${WAYLEDGER_STATE_LINES_RC}"
               @ONLY)
set_source_files_properties("${WAYLEDGER_STATE_LINES_RC}" PROPERTIES
    OBJECT_DEPENDS "${WAYLEDGER_STATE_LINES_FILE}")
target_sources(Wayledger PRIVATE "${WAYLEDGER_STATE_LINES_RC}")
add_dependencies(Wayledger state_lines_container)
