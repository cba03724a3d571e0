# Native build: the portable core with its sanitized unit tests, benchmarks, fuzzer and the
# build-time tools.
find_package(GTest REQUIRED)
include(GoogleTest)

set(WAYLEDGER_CATALOG_FILE "${CMAKE_BINARY_DIR}/catalog/wayledger-roads.gtr")
set(WAYLEDGER_OUTLINE_FILE "${CMAKE_BINARY_DIR}/catalog/wayledger-outlines.gol")
set(WAYLEDGER_STATE_LINES_FILE "${CMAKE_BINARY_DIR}/catalog/wayledger-state-lines.gsl")

wayledger_core_library(wayledger_core)
target_compile_definitions(wayledger_core PRIVATE
    WAYLEDGER_DEFAULT_CATALOG="${WAYLEDGER_CATALOG_FILE}"
    WAYLEDGER_DEFAULT_OUTLINES="${WAYLEDGER_OUTLINE_FILE}"
    WAYLEDGER_DEFAULT_STATE_LINES="${WAYLEDGER_STATE_LINES_FILE}")

set(WAYLEDGER_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
wayledger_core_library(wayledger_core_sanitized)
target_compile_definitions(wayledger_core_sanitized PRIVATE
    WAYLEDGER_DEFAULT_CATALOG="${WAYLEDGER_CATALOG_FILE}"
    WAYLEDGER_DEFAULT_OUTLINES="${WAYLEDGER_OUTLINE_FILE}"
    WAYLEDGER_DEFAULT_STATE_LINES="${WAYLEDGER_STATE_LINES_FILE}")
target_compile_options(wayledger_core_sanitized PUBLIC ${WAYLEDGER_SANITIZERS})
target_link_options(wayledger_core_sanitized PUBLIC ${WAYLEDGER_SANITIZERS})

file(GLOB WAYLEDGER_CORE_TESTS CONFIGURE_DEPENDS tests/core/*_test.cpp tests/support/*.cpp)
# The support of the Win32 tests needs Windows.
list(FILTER WAYLEDGER_CORE_TESTS EXCLUDE REGEX "_win32\\.cpp$")
add_executable(core_tests ${WAYLEDGER_CORE_TESTS})
target_link_libraries(core_tests PRIVATE wayledger_core_sanitized GTest::gtest GTest::gtest_main)
# The real recorded traces the match is tried on.
target_compile_definitions(core_tests PRIVATE
    WAYLEDGER_TEST_TRACKS="${WAYLEDGER_SHARED_DIR}/data/tracks")
gtest_discover_tests(core_tests
    # Each property takes one value here: gtest_discover_tests splits a list into separate
    # arguments, so the second variable travels as an environment modification.
    PROPERTIES ENVIRONMENT "WAYLEDGER_GPX_XSD=${WAYLEDGER_GPX_XSD}"
               ENVIRONMENT_MODIFICATION "WAYLEDGER_TEST_CATALOG=set:${WAYLEDGER_CATALOG_FILE}"
    DISCOVERY_TIMEOUT 60)

# The folders keep to their layers: read from the #include lines of every file.
add_test(NAME layout_rules COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/check_layout.sh")
add_test(NAME format_rules COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/check_format.sh")

foreach(dir tools bench fuzz)
    if(EXISTS "${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt")
        add_subdirectory(${dir})
    endif()
endforeach()
