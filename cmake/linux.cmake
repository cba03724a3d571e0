# Native build: the portable core with its sanitized unit tests, benchmarks, fuzzer and the
# build-time tools.
find_package(GTest REQUIRED)
include(GoogleTest)

set(WAYLEDGER_CATALOG_FILE "${CMAKE_BINARY_DIR}/catalog/wayledger-roads.gtr")

wayledger_core_library(wayledger_core)
target_compile_definitions(wayledger_core PRIVATE
    WAYLEDGER_DEFAULT_CATALOG="${WAYLEDGER_CATALOG_FILE}")

set(WAYLEDGER_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
wayledger_core_library(wayledger_core_sanitized)
target_compile_definitions(wayledger_core_sanitized PRIVATE
    WAYLEDGER_DEFAULT_CATALOG="${WAYLEDGER_CATALOG_FILE}")
target_compile_options(wayledger_core_sanitized PUBLIC ${WAYLEDGER_SANITIZERS})
target_link_options(wayledger_core_sanitized PUBLIC ${WAYLEDGER_SANITIZERS})

file(GLOB WAYLEDGER_CORE_TESTS CONFIGURE_DEPENDS tests/core/*_test.cpp tests/support/*.cpp)
add_executable(core_tests ${WAYLEDGER_CORE_TESTS})
target_link_libraries(core_tests PRIVATE wayledger_core_sanitized GTest::gtest GTest::gtest_main)
gtest_discover_tests(core_tests DISCOVERY_TIMEOUT 60)
# gtest_discover_tests splits a property's list into separate arguments, so the test
# variables are set on the discovered tests by a script that runs after the discovery.
set(WAYLEDGER_CORE_TEST_ENVIRONMENT
    "WAYLEDGER_GPX_XSD=${WAYLEDGER_GPX_XSD}"
    "WAYLEDGER_TEST_CATALOG=${WAYLEDGER_CATALOG_FILE}"
    "WAYLEDGER_NAME_MATCH_TABLE=${CMAKE_BINARY_DIR}/name_matches.txt")
file(WRITE "${CMAKE_BINARY_DIR}/core_tests_environment.cmake"
     "set_tests_properties(\${core_tests_TESTS} PROPERTIES ENVIRONMENT \"${WAYLEDGER_CORE_TEST_ENVIRONMENT}\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
             "${CMAKE_BINARY_DIR}/core_tests_environment.cmake")

foreach(dir tools bench fuzz)
    if(EXISTS "${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt")
        add_subdirectory(${dir})
    endif()
endforeach()
