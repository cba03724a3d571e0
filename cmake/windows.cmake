# Windows build: Wayledger.exe, linked statically, and the Windows test programs, which CTest
# runs under Wine in a private prefix.
enable_language(RC)
add_link_options(-static -static-libgcc -static-libstdc++)

set(WAYLEDGER_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "Private Wine prefix of the tests")
set(WAYLEDGER_CATALOG_FILE "${CMAKE_SOURCE_DIR}/build/linux/catalog/wayledger-roads.gtr"
    CACHE FILEPATH "The catalog container embedded in the executable")

wayledger_core_library(wayledger_core)

add_library(wayledger_ui STATIC ${WAYLEDGER_UI_SOURCES})
target_link_libraries(wayledger_ui PUBLIC wayledger_core)

if(EXISTS "${CMAKE_SOURCE_DIR}/resources/CMakeLists.txt")
    add_subdirectory(resources)
endif()

add_executable(Wayledger WIN32 ${WAYLEDGER_ENTRY_SOURCE} ${WAYLEDGER_RESOURCE_FILES})
target_link_libraries(Wayledger PRIVATE wayledger_ui)
# Sections aligned to whole pages in the file, so that the loader can map the image where it
# lies instead of reading it into private memory: the catalog resource is most of the file.
target_link_options(Wayledger PRIVATE -municode -Wl,--file-alignment,4096)
set_target_properties(Wayledger PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
if(WAYLEDGER_RESOURCE_DEPENDS)
    add_dependencies(Wayledger ${WAYLEDGER_RESOURCE_DEPENDS})
endif()
# The road catalog as resource data, built from the road sources by the native build.
include(cmake/catalog_resource.cmake OPTIONAL)
# The state map's county and state outlines, likewise made by the native build.
include(cmake/outline_resource.cmake OPTIONAL)
# The state lines for cutting recorded drives, likewise made by the native build.
include(cmake/state_lines_resource.cmake OPTIONAL)

# GoogleTest from Debian's sources, built with the cross toolchain.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# Paths for the Windows tests are given as Linux paths; scripts/wine_test.sh hands the
# variables named in WAYLEDGER_WINE_PATHS to the program as Windows paths.
set(WAYLEDGER_WINE_ENVIRONMENT
    "WINEPREFIX=${WAYLEDGER_WINE_PREFIX}"
    "WINEDEBUG=-all"
    "WAYLEDGER_GPX_XSD=${WAYLEDGER_GPX_XSD}"
    "WAYLEDGER_TEST_CATALOG=${WAYLEDGER_CATALOG_FILE}"
    "WAYLEDGER_EXE=${CMAKE_BINARY_DIR}/Wayledger.exe"
    "WAYLEDGER_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "WAYLEDGER_WINE_PATHS=WAYLEDGER_TEST_CATALOG WAYLEDGER_EXE WAYLEDGER_GPX_KEEP")

add_test(NAME wine_prefix COMMAND "${CMAKE_SOURCE_DIR}/scripts/wine_prefix.sh" "${WAYLEDGER_WINE_PREFIX}")
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)

# The table of variants, scripts/variants.txt: WAYLEDGER_VARIANT_<kind> lists the names of a
# kind's rows, WAYLEDGER_VARIANT_<kind>_<name> a row's settings.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/variants.txt")
file(STRINGS "${CMAKE_SOURCE_DIR}/scripts/variants.txt" variant_rows REGEX "^[a-z]")
foreach(row IN LISTS variant_rows)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(POP_FRONT fields kind name)
    list(APPEND WAYLEDGER_VARIANT_${kind} ${name})
    set(WAYLEDGER_VARIANT_${kind}_${name} ${fields})
endforeach()
function(wayledger_setting out key)  # settings...
    set(value "")
    foreach(pair IN LISTS ARGN)
        if(pair MATCHES "^${key}=(.*)$")
            set(value "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Every Windows test runs in a private clone of the prefix, on a display of its own, so that
# CTest can run them side by side (scripts/wine_test.sh). NAME is the CTest test; the settings
# (a row of the table, or none) come before "--", the program and its arguments after.
function(wayledger_wine_run name)
    add_test(NAME ${name} COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/wine_test.sh" ${name} ${ARGN})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine ENVIRONMENT "${WAYLEDGER_WINE_ENVIRONMENT}" TIMEOUT 600)
endfunction()

# Each Windows test program is one CTest test run under Wine; its GoogleTest output lists
# every case.
function(wayledger_wine_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE wayledger_ui gtest gtest_main)
    wayledger_wine_run(${name}_under_wine -- $<TARGET_FILE:${name}>)
endfunction()

file(GLOB WAYLEDGER_CORE_TESTS CONFIGURE_DEPENDS tests/core/*_test.cpp tests/support/*.cpp)
wayledger_wine_test(core_tests ${WAYLEDGER_CORE_TESTS})
# The real recorded traces the match is tried on, as Wine's Z: drive shows them.
target_compile_definitions(core_tests PRIVATE
    WAYLEDGER_TEST_TRACKS="Z:${WAYLEDGER_SHARED_DIR}/data/tracks")

# The GPX writer where the user's locale has a decimal comma. The Spanish run keeps its
# largest document for a check against the GPX 1.1 schema afterwards.
set(WAYLEDGER_WINE_GPX "${CMAKE_BINARY_DIR}/wine-large-sheet.gpx")
wayledger_wine_run(gpx_writer_es_ES_under_wine locale=es WAYLEDGER_GPX_KEEP=${WAYLEDGER_WINE_GPX}
                   -- $<TARGET_FILE:core_tests> --gtest_filter=GpxWriter.*:EscapeXmlUtf8.*)
wayledger_wine_run(gpx_writer_fr_FR_under_wine locale=fr
                   -- $<TARGET_FILE:core_tests> --gtest_filter=GpxWriter.*:EscapeXmlUtf8.*)
set_tests_properties(gpx_writer_es_ES_under_wine PROPERTIES FIXTURES_SETUP wine_gpx)
add_test(NAME gpx_schema_of_wine_document COMMAND sh -c
         "xmllint --noout --schema '${WAYLEDGER_GPX_XSD}' '${WAYLEDGER_WINE_GPX}' && rm '${WAYLEDGER_WINE_GPX}'")
set_tests_properties(gpx_schema_of_wine_document PROPERTIES FIXTURES_REQUIRED wine_gpx)

# Saving into a Documents folder that is missing or refuses new files.
wayledger_wine_run(documents_faults_under_wine WAYLEDGER_DOCUMENTS_FAULTS=1
                   -- $<TARGET_FILE:core_tests> --gtest_filter=DocumentsFaults.*)

file(GLOB WAYLEDGER_WIN32_TESTS CONFIGURE_DEPENDS tests/win32/*_test.cpp)
if(WAYLEDGER_WIN32_TESTS)
    file(GLOB WAYLEDGER_TEST_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
    wayledger_wine_test(win32_tests ${WAYLEDGER_WIN32_TESTS} ${WAYLEDGER_TEST_SUPPORT})
    # The window tests again in each "window" row of the table: win32_tests_<row>.
    foreach(name IN LISTS WAYLEDGER_VARIANT_window)
        set(settings ${WAYLEDGER_VARIANT_window_${name}})
        wayledger_setting(set_name tests ${settings})
        wayledger_setting(filter filter ${WAYLEDGER_VARIANT_tests_${set_name}})
        if(filter STREQUAL "")
            message(FATAL_ERROR "scripts/variants.txt: window ${name} names no set of tests")
        endif()
        wayledger_wine_run(win32_tests_${name} ${settings}
                           -- $<TARGET_FILE:win32_tests> --gtest_filter=${filter} --gtest_brief=1)
    endforeach()
    # The part of Dalton Hwy the window tests save and open again, kept for a check against
    # the GPX 1.1 schema and a read-back by GDAL afterwards.
    set(WAYLEDGER_STRETCH_GPX "${CMAKE_BINARY_DIR}/stretch-sheet.gpx")
    wayledger_wine_run(win32_stretch_sheet_under_wine locale=en
                       WAYLEDGER_GPX_KEEP=${WAYLEDGER_STRETCH_GPX}
                       -- $<TARGET_FILE:win32_tests> --gtest_filter=StretchRoundTrip.* --gtest_brief=1)
    set_tests_properties(win32_stretch_sheet_under_wine PROPERTIES FIXTURES_SETUP stretch_gpx)
    add_test(NAME stretch_sheet_read_back_by_gdal COMMAND sh -c
             "bash '${CMAKE_SOURCE_DIR}/tests/acceptance/stretch_read_back.sh' '${WAYLEDGER_STRETCH_GPX}' '${WAYLEDGER_STRETCH_GPX}.expected' && rm '${WAYLEDGER_STRETCH_GPX}' '${WAYLEDGER_STRETCH_GPX}.expected'")
    set_tests_properties(stretch_sheet_read_back_by_gdal PROPERTIES FIXTURES_REQUIRED stretch_gpx
                         ENVIRONMENT "WAYLEDGER_GPX_XSD=${WAYLEDGER_GPX_XSD}")
endif()

# The real program, end to end: a driver of ours works its window from outside, one CTest test
# acceptance_<row> for each "acceptance" row of the table.
add_executable(acceptance_driver tests/acceptance/acceptance_driver.cpp tests/acceptance/window_driver.cpp
               tests/support/window_probe_win32.cpp tests/support/made_track.cpp
               tests/support/logger_gpx.cpp)
target_link_libraries(acceptance_driver PRIVATE wayledger_core psapi)
target_link_options(acceptance_driver PRIVATE -municode)
set_target_properties(acceptance_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
foreach(name IN LISTS WAYLEDGER_VARIANT_acceptance)
    add_test(NAME acceptance_${name} COMMAND bash "${CMAKE_SOURCE_DIR}/tests/acceptance/run_acceptance.sh"
             "${CMAKE_BINARY_DIR}" ${name})
    set_tests_properties(acceptance_${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600
        ENVIRONMENT "WINEPREFIX=${WAYLEDGER_WINE_PREFIX};WINEDEBUG=-all;WAYLEDGER_GPX_XSD=${WAYLEDGER_GPX_XSD}")
    wayledger_setting(alone alone ${WAYLEDGER_VARIANT_acceptance_${name}})
    if(alone STREQUAL "yes")
        set_tests_properties(acceptance_${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

# The search benchmark under Wine: refreshResults with a real list box.
add_executable(refresh_results_bench bench/refresh_results_bench_win32.cpp
               tests/support/sheet_window_win32.cpp tests/support/window_probe_win32.cpp)
target_link_libraries(refresh_results_bench PRIVATE wayledger_ui)

include(bench/windows_bench.cmake)
