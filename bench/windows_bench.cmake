# Benchmark programs of the Windows build, run under Wine by scripts/bench.sh. The SYNTHETIC
# full-scale container comes from the native build (target synthetic_catalog_file); the
# programs that need it are left out of the default build.
set(WAYLEDGER_SYNTHETIC_CATALOG
    "${CMAKE_SOURCE_DIR}/build/linux/bench/wayledger-roads-SYNTHETIC-full-scale.gtr"
    CACHE FILEPATH "The SYNTHETIC full-scale container of the benchmarks")

function(wayledger_bench_program name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE wayledger_ui)
    target_link_options(${name} PRIVATE -municode)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# The real program with the SYNTHETIC container as its catalog: start-up at full scale, and the
# resource module the search benchmark reads its catalog from. Never shipped.
add_custom_command(
    OUTPUT "${WAYLEDGER_SYNTHETIC_CATALOG}"
    COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_SOURCE_DIR}/build/linux" --target synthetic_catalog_file
    COMMENT "Bringing the SYNTHETIC full-scale container of the native build up to date"
    VERBATIM)
add_custom_target(synthetic_catalog_container DEPENDS "${WAYLEDGER_SYNTHETIC_CATALOG}")
file(TO_CMAKE_PATH "${WAYLEDGER_SYNTHETIC_CATALOG}" WAYLEDGER_CATALOG_RC_PATH)
set(synthetic_rc "${CMAKE_BINARY_DIR}/bench/synthetic_catalog.rc")
configure_file("${CMAKE_SOURCE_DIR}/resources/catalog.rc.in" "${synthetic_rc}" @ONLY)
set_source_files_properties("${synthetic_rc}" PROPERTIES OBJECT_DEPENDS "${WAYLEDGER_SYNTHETIC_CATALOG}")
add_executable(wayledger_synthetic WIN32 EXCLUDE_FROM_ALL ${WAYLEDGER_ENTRY_SOURCE}
               ${WAYLEDGER_RESOURCE_FILES} "${synthetic_rc}")
target_link_libraries(wayledger_synthetic PRIVATE wayledger_ui)
# Linked as Wayledger.exe is.
get_target_property(wayledger_link_options Wayledger LINK_OPTIONS)
target_link_options(wayledger_synthetic PRIVATE ${wayledger_link_options})
set_target_properties(wayledger_synthetic PROPERTIES
    OUTPUT_NAME "Wayledger-SYNTHETIC-full-scale" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
add_dependencies(wayledger_synthetic synthetic_catalog_container)
if(WAYLEDGER_RESOURCE_DEPENDS)
    add_dependencies(wayledger_synthetic ${WAYLEDGER_RESOURCE_DEPENDS})
endif()

# With the program's manifest, so that its controls are the program's (common controls 6).
wayledger_bench_program(search_bench bench/search_bench_win32.cpp ${WAYLEDGER_RESOURCE_FILES})
if(WAYLEDGER_RESOURCE_DEPENDS)
    add_dependencies(search_bench ${WAYLEDGER_RESOURCE_DEPENDS})
endif()

# Opening a saved sheet in the real main window, with the program's manifest as above.
wayledger_bench_program(open_sheet_bench bench/open_sheet_bench_win32.cpp ${WAYLEDGER_RESOURCE_FILES})
if(WAYLEDGER_RESOURCE_DEPENDS)
    add_dependencies(open_sheet_bench ${WAYLEDGER_RESOURCE_DEPENDS})
endif()
target_link_libraries(open_sheet_bench PRIVATE psapi)

# Start-up: the driver and the bare program it holds Wayledger against.
wayledger_bench_program(startup_bench bench/startup_bench_win32.cpp)
target_link_libraries(startup_bench PRIVATE psapi shell32)
# A window program of the start-up comparison: only the core library, none of the program's
# interface; with_resources adds Wayledger's icon, manifest and version block.
function(wayledger_bench_window name source)
    set(sources ${source})
    if("with_resources" IN_LIST ARGN)
        list(APPEND sources ${WAYLEDGER_RESOURCE_FILES})
    endif()
    add_executable(${name} WIN32 ${sources})
    target_link_libraries(${name} PRIVATE wayledger_core)
    target_link_options(${name} PRIVATE -municode)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
    if("with_resources" IN_LIST ARGN AND WAYLEDGER_RESOURCE_DEPENDS)
        add_dependencies(${name} ${WAYLEDGER_RESOURCE_DEPENDS})
    endif()
endfunction()
wayledger_bench_window(bare_window bench/bare_window_win32.cpp)
# The same bare program with Wayledger's icon, manifest and version block, to tell what the
# resources (the common controls 6 the manifest asks for) cost at start from what the program
# does itself.
wayledger_bench_window(bare_window_resources bench/bare_window_win32.cpp with_resources)
# The same window and controls without the program, to tell the window system's cost.
wayledger_bench_window(controls_window bench/controls_window_win32.cpp with_resources)

# The state map's drawing, pan, zoom, drag and memory on the SYNTHETIC full-scale Texas.
wayledger_bench_program(map_draw_bench bench/map_draw_bench_win32.cpp ${WAYLEDGER_RESOURCE_FILES})
target_link_libraries(map_draw_bench PRIVATE psapi)
if(WAYLEDGER_RESOURCE_DEPENDS)
    add_dependencies(map_draw_bench ${WAYLEDGER_RESOURCE_DEPENDS})
endif()
