# The county and state outlines of the state map as resource data: RT_RCDATA, integer id 3,
# language 1033. The resource is made by the native build (build/linux, target
# outline_resource), which owns the outline builder and its GDAL dependency; this build only
# asks it to bring the file up to date.
set(WAYLEDGER_OUTLINE_FILE "${CMAKE_SOURCE_DIR}/build/linux/catalog/wayledger-outlines.gol"
    CACHE FILEPATH "The outline resource embedded in the executable")
file(GLOB WAYLEDGER_OUTLINE_BUILDER_FILES CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/tools/outline_builder/*"
     "${CMAKE_SOURCE_DIR}/catalog/outline_writer.*"
     "${CMAKE_SOURCE_DIR}/catalog/outline_resource.*"
     "${CMAKE_SOURCE_DIR}/catalog/state_table.*")

add_custom_command(
    OUTPUT "${WAYLEDGER_OUTLINE_FILE}"
    COMMAND "${CMAKE_COMMAND}"
            "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
            "-DNATIVE_BUILD_DIR=${WAYLEDGER_NATIVE_BUILD_DIR}"
            "-DROAD_DATA=${WAYLEDGER_ROAD_DATA}"
            "-DCATALOG_FILE=${WAYLEDGER_OUTLINE_FILE}"
            -DNATIVE_TARGET=outline_resource
            -P "${CMAKE_SOURCE_DIR}/cmake/native_catalog.cmake"
    DEPENDS "${WAYLEDGER_OUTLINE_DATA}" ${WAYLEDGER_OUTLINE_BUILDER_FILES}
            "${CMAKE_SOURCE_DIR}/cmake/native_catalog.cmake"
    COMMENT "Bringing the outline resource of the native build up to date"
    VERBATIM)
add_custom_target(outline_container DEPENDS "${WAYLEDGER_OUTLINE_FILE}")

file(TO_CMAKE_PATH "${WAYLEDGER_OUTLINE_FILE}" WAYLEDGER_OUTLINE_RC_PATH)
set(WAYLEDGER_OUTLINE_RC "${CMAKE_BINARY_DIR}/resources/outlines.rc")
configure_file("${CMAKE_SOURCE_DIR}/resources/outlines.rc.in" "${WAYLEDGER_OUTLINE_RC}" @ONLY)
set_source_files_properties("${WAYLEDGER_OUTLINE_RC}" PROPERTIES
    OBJECT_DEPENDS "${WAYLEDGER_OUTLINE_FILE}")
target_sources(Wayledger PRIVATE "${WAYLEDGER_OUTLINE_RC}")
add_dependencies(Wayledger outline_container)
