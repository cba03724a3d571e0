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

# GoogleTest from Debian's sources, built with the cross toolchain.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

function(wayledger_path_for_wine out unix_path)
    string(REPLACE "/" "\\" windows_path "${unix_path}")
    set(${out} "Z:${windows_path}" PARENT_SCOPE)
endfunction()
wayledger_path_for_wine(WINE_CATALOG_FILE "${WAYLEDGER_CATALOG_FILE}")
wayledger_path_for_wine(WINE_EXE_FILE "${CMAKE_BINARY_DIR}/Wayledger.exe")

set(WAYLEDGER_WINE_ENVIRONMENT
    "WINEPREFIX=${WAYLEDGER_WINE_PREFIX}"
    "WINEDEBUG=-all"
    "WAYLEDGER_GPX_XSD=${WAYLEDGER_GPX_XSD}"
    "WAYLEDGER_TEST_CATALOG=${WINE_CATALOG_FILE}"
    "WAYLEDGER_EXE=${WINE_EXE_FILE}"
    "WAYLEDGER_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

add_test(NAME wine_prefix COMMAND "${CMAKE_SOURCE_DIR}/scripts/wine_prefix.sh" "${WAYLEDGER_WINE_PREFIX}")
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)

# Each Windows test program is one CTest test run under Wine; its GoogleTest output lists
# every case.
function(wayledger_wine_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE wayledger_ui gtest gtest_main)
    add_test(NAME ${name}_under_wine COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_under_wine PROPERTIES
        FIXTURES_REQUIRED wine ENVIRONMENT "${WAYLEDGER_WINE_ENVIRONMENT}" TIMEOUT 600)
endfunction()

file(GLOB WAYLEDGER_CORE_TESTS CONFIGURE_DEPENDS tests/core/*_test.cpp tests/support/*.cpp)
wayledger_wine_test(core_tests ${WAYLEDGER_CORE_TESTS})

# Tests that change settings of their prefix run in a second private prefix, one at a time:
# processes of different locales in one prefix overwrite each other's regional settings, and
# redirecting the Documents shell folder would disturb the saves of other test programs.
set(WAYLEDGER_SIDE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix-side")
add_test(NAME wine_prefix_side COMMAND "${CMAKE_SOURCE_DIR}/scripts/wine_prefix.sh" "${WAYLEDGER_SIDE_PREFIX}")
set_tests_properties(wine_prefix_side PROPERTIES FIXTURES_SETUP wine_side)
function(wayledger_side_test name filter)
    add_test(NAME ${name} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:core_tests>
             --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_side RESOURCE_LOCK wine_side
        TIMEOUT 600 ENVIRONMENT "${WAYLEDGER_WINE_ENVIRONMENT};WINEPREFIX=${WAYLEDGER_SIDE_PREFIX};${ARGN}")
endfunction()

# The GPX writer where the user's locale has a decimal comma. The Spanish run keeps its
# largest document for a check against the GPX 1.1 schema afterwards.
set(WAYLEDGER_WINE_GPX "${CMAKE_BINARY_DIR}/wine-large-sheet.gpx")
wayledger_path_for_wine(WINE_GPX_FILE "${WAYLEDGER_WINE_GPX}")
wayledger_side_test(gpx_writer_es_ES_under_wine GpxWriter.*:EscapeXmlUtf8.* LC_ALL=es_ES.UTF-8
                    WAYLEDGER_GPX_KEEP=${WINE_GPX_FILE})
wayledger_side_test(gpx_writer_fr_FR_under_wine GpxWriter.*:EscapeXmlUtf8.* LC_ALL=fr_FR.UTF-8)
set_tests_properties(gpx_writer_es_ES_under_wine PROPERTIES FIXTURES_SETUP wine_gpx)
add_test(NAME gpx_schema_of_wine_document COMMAND sh -c
         "xmllint --noout --schema '${WAYLEDGER_GPX_XSD}' '${WAYLEDGER_WINE_GPX}' && rm '${WAYLEDGER_WINE_GPX}'")
set_tests_properties(gpx_schema_of_wine_document PROPERTIES FIXTURES_REQUIRED wine_gpx)

# Saving into a Documents folder that is missing or refuses new files.
wayledger_side_test(documents_faults_under_wine DocumentsFaults.* WAYLEDGER_DOCUMENTS_FAULTS=1)
file(GLOB WAYLEDGER_WIN32_TESTS CONFIGURE_DEPENDS tests/win32/*_test.cpp)
if(WAYLEDGER_WIN32_TESTS)
    file(GLOB WAYLEDGER_TEST_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
    wayledger_wine_test(win32_tests ${WAYLEDGER_WIN32_TESTS} ${WAYLEDGER_TEST_SUPPORT})
    # The same window tests at other DPIs, in Spanish and French, in other time zones.
    add_test(NAME win32_variants_under_wine
             COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/shell_variants_test.sh"
                     $<TARGET_FILE:win32_tests>)
    set_tests_properties(win32_variants_under_wine PROPERTIES
        FIXTURES_REQUIRED wine ENVIRONMENT "${WAYLEDGER_WINE_ENVIRONMENT}" TIMEOUT 1200)
    # The length texts once per user locale, which Wine takes from LC_ALL. Wine keeps the user
    # locale in the prefix's registry, which every process started with another LC_ALL
    # rewrites, so these run one at a time and after the tests in the default locale.
    foreach(locale_separator "en_US.UTF-8=." "es_ES.UTF-8=," "fr_FR.UTF-8=," "de_DE.UTF-8=,")
        string(REPLACE "=" ";" locale_separator "${locale_separator}")
        list(GET locale_separator 0 locale)
        list(GET locale_separator 1 separator)
        add_test(NAME win32_tests_in_${locale} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:win32_tests> --gtest_filter=LocaleSeparator.*)
        set_tests_properties(win32_tests_in_${locale} PROPERTIES FIXTURES_REQUIRED wine
            ENVIRONMENT "${WAYLEDGER_WINE_ENVIRONMENT};LC_ALL=${locale};WAYLEDGER_EXPECTED_DECIMAL=${separator}"
            RESOURCE_LOCK wine_user_locale DEPENDS "core_tests_under_wine;win32_tests_under_wine")
    endforeach()
endif()

# The real program, end to end: a driver of ours works its window from outside.
add_executable(acceptance_driver tests/acceptance/acceptance_driver.cpp tests/acceptance/window_driver.cpp)
target_link_libraries(acceptance_driver PRIVATE wayledger_core psapi)
target_link_options(acceptance_driver PRIVATE -municode)
set_target_properties(acceptance_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
add_test(NAME acceptance COMMAND "${CMAKE_SOURCE_DIR}/tests/acceptance/run_acceptance.sh"
         "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/acceptance")
set_tests_properties(acceptance PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900 RUN_SERIAL TRUE
    ENVIRONMENT "WINEPREFIX=${WAYLEDGER_WINE_PREFIX};WINEDEBUG=-all;WAYLEDGER_GPX_XSD=${WAYLEDGER_GPX_XSD}")

# The search benchmark under Wine: refreshResults with a real list box.
add_executable(refresh_results_bench bench/refresh_results_bench_win32.cpp
               tests/support/sheet_window_win32.cpp)
target_link_libraries(refresh_results_bench PRIVATE wayledger_ui)

include(bench/windows_bench.cmake)
