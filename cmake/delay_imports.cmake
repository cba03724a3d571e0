# System DLLs the program needs only for a later command (the Open dialog, the Documents
# path): linked through delay-import libraries, so that the loader maps them at their first
# call and not before the window. Under Wine each DLL mapped at start costs milliseconds.
# The libraries are made here from the .def files that list the functions the code calls; a
# call to a function not listed fails the link.
find_program(WAYLEDGER_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool x86_64-w64-mingw32-dlltool REQUIRED)

function(wayledger_delay_import dll)
    set(def "${CMAKE_SOURCE_DIR}/platform/win32/delay_imports/${dll}.def")
    set(library "${CMAKE_BINARY_DIR}/delay_imports/lib${dll}_delay.a")
    add_custom_command(OUTPUT "${library}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/delay_imports"
        COMMAND ${WAYLEDGER_DLLTOOL} --input-def "${def}" --output-delaylib "${library}"
        DEPENDS "${def}"
        COMMENT "Delay-import library for ${dll}.dll")
    add_custom_target(${dll}_delay_library DEPENDS "${library}")
    add_library(${dll}_delay STATIC IMPORTED GLOBAL)
    set_target_properties(${dll}_delay PROPERTIES IMPORTED_LOCATION "${library}")
    add_dependencies(${dll}_delay ${dll}_delay_library)
endfunction()

wayledger_delay_import(comdlg32)
wayledger_delay_import(ole32)

# The toolchain links both import libraries by default; without them a new call into either
# DLL fails the link instead of quietly bringing the DLL back to start-up.
string(REGEX REPLACE "-l(comdlg32|ole32)( |$)" "" CMAKE_C_STANDARD_LIBRARIES
       "${CMAKE_C_STANDARD_LIBRARIES}")
string(REGEX REPLACE "-l(comdlg32|ole32)( |$)" "" CMAKE_CXX_STANDARD_LIBRARIES
       "${CMAKE_CXX_STANDARD_LIBRARIES}")
