# What the program is built from, subject by subject, as paths from the project root. A new
# source file is added to the list of its subject here: nothing of the program is picked up
# by folder. scripts/fuzz.sh builds from these same lists (through cmake/print_sources.cmake).
#
# Which folders are which: text/ holds the text catalogue; catalog/, sheet/, gpx/ and paint/ are the portable core; ui/ is the
# Win32 user interface (its *_win32.cpp files) with the interface's pure decisions, which are
# portable and built with the core; platform/ holds one implementation of the system services
# per build. The tests are taken by folder:
# tests/core/*_test.cpp with tests/support/ make core_tests (both builds), tests/win32/*_test.cpp
# make win32_tests (Windows), tests/tools/*_test.cpp the builder's tests (native); the
# benchmarks are bench/*_bench.cpp (native) and the programs of bench/windows_bench.cmake.

# The portable core.
# Every text the user reads, in every language.
set(WAYLEDGER_TEXT_SOURCES
    text/text_catalogue.cpp)
set(WAYLEDGER_CATALOG_SOURCES
    catalog/catalog_loader.cpp
    catalog/container_reader.cpp
    catalog/container_writer.cpp
    catalog/county_kind.cpp
    catalog/county_lookup.cpp
    catalog/outline_resource.cpp
    catalog/outline_writer.cpp
    catalog/point_decoder.cpp
    catalog/state_plane.cpp
    catalog/state_table.cpp)
set(WAYLEDGER_SHEET_SOURCES
    sheet/county_text.cpp
    sheet/mileage_report.cpp
    sheet/mileage_sheet.cpp
    sheet/number_text.cpp
    sheet/recorded_course.cpp
    sheet/result_rows.cpp
    sheet/road_search.cpp
    sheet/route_length.cpp
    sheet/row_lengths.cpp
    sheet/rows_on_sheet.cpp
    sheet/search_prefilter.cpp
    sheet/section_label.cpp
    sheet/section_stretch.cpp
    sheet/sheet_row_text.cpp
    sheet/stretch_text.cpp)
set(WAYLEDGER_GPX_SOURCES
    gpx/coordinate_text.cpp
    gpx/gpx_file_name.cpp
    gpx/gpx_writer.cpp
    gpx/longest_saved_line.cpp
    gpx/own_file_marks.cpp
    gpx/partial_file.cpp
    gpx/point_lines_in_place.cpp
    gpx/save_to_documents.cpp
    gpx/saved_catalog_names.cpp
    gpx/saved_line_stream.cpp
    gpx/saved_name_markup.cpp
    gpx/saved_sheet_reader.cpp
    gpx/saved_sheet_text.cpp
    gpx/saved_track_names.cpp
    gpx/saved_track_points.cpp)
set(WAYLEDGER_PAINT_SOURCES
    paint/line_mask.cpp
    paint/map_decimation.cpp
    paint/map_drive.cpp
    paint/map_drive_line.cpp
    paint/map_fit.cpp
    paint/map_labels.cpp
    paint/map_lines.cpp
    paint/map_overlays.cpp
    paint/map_scene.cpp
    paint/map_view.cpp
    paint/route_projection.cpp
    paint/scale_bar.cpp
    paint/section_picking.cpp)
# Recorded drives: reading and cleaning them, the state lines and the drive cut at them.
set(WAYLEDGER_DRIVE_SOURCES
    drive/drive_cleaning.cpp
    drive/recorded_drive_rows.cpp
    drive/recorded_drive_text.cpp
    drive/recording_problem_text.cpp
    drive/recording_csv_lines.cpp
    drive/recording_gpx_markup.cpp
    drive/recording_reader.cpp
    drive/recording_reader_state.cpp
    drive/recording_values.cpp
    drive/state_line_resource.cpp
    drive/state_line_writer.cpp
    drive/state_lines.cpp
    drive/utf8_check.cpp
    drive/xml_references.cpp)
set(WAYLEDGER_MATCHING_SOURCES
    matching/drive_match.cpp
    matching/match_candidates.cpp
    matching/match_path.cpp
    matching/matched_name.cpp
    matching/matched_rows.cpp
    matching/road_network.cpp
    matching/road_networks.cpp
    matching/road_routes.cpp
    matching/route_pieces.cpp
    matching/stretch_builder.cpp)
# The interface's decisions that depend only on their inputs, tested natively.
set(WAYLEDGER_UI_RULES_SOURCES
    ui/char_filter.cpp
    ui/clock_text.cpp
    ui/control_layout.cpp
    ui/handover_text.cpp
    ui/language_choice.cpp
    ui/map_first_place.cpp
    ui/tray_rules.cpp)
set(WAYLEDGER_CORE_SOURCES
    ${WAYLEDGER_TEXT_SOURCES}
    ${WAYLEDGER_CATALOG_SOURCES}
    ${WAYLEDGER_SHEET_SOURCES}
    ${WAYLEDGER_GPX_SOURCES}
    ${WAYLEDGER_PAINT_SOURCES}
    ${WAYLEDGER_DRIVE_SOURCES}
    ${WAYLEDGER_MATCHING_SOURCES}
    ${WAYLEDGER_UI_RULES_SOURCES})

# The system services behind platform/platform.h, one set per build.
set(WAYLEDGER_POSIX_SOURCES
    platform/posix/catalog_file.cpp
    platform/posix/file_services.cpp
    platform/posix/locale_services.cpp
    platform/posix/name_matching.cpp
    platform/posix/utf_conversion.cpp)
set(WAYLEDGER_WIN32_PLATFORM_SOURCES
    platform/win32/file_services.cpp
    platform/win32/locale_services.cpp
    platform/win32/resource_container.cpp
    platform/win32/utf_conversion.cpp)

# The Win32 user interface, which the Windows build alone compiles; the entry point apart, so
# that the tests and benchmarks can link the rest.
set(WAYLEDGER_UI_SOURCES
    ui/control_messages_win32.cpp
    ui/edit_menu_win32.cpp
    ui/main_window_win32.cpp
    ui/map_drawing_win32.cpp
    ui/map_input_win32.cpp
    ui/map_scene_job_win32.cpp
    ui/map_strip_win32.cpp
    ui/map_window_win32.cpp
    ui/open_job_win32.cpp
    ui/recording_open_win32.cpp
    ui/painting_win32.cpp
    ui/popup_menu_win32.cpp
    ui/results_win32.cpp
    ui/save_job_win32.cpp
    ui/sheet_controls_win32.cpp
    ui/sheet_list_win32.cpp
    ui/state_map_link_win32.cpp
    ui/status_line_win32.cpp
    ui/tray_icon_win32.cpp
    ui/wide_lines_win32.cpp
    ui/window_state_win32.cpp)
set(WAYLEDGER_ENTRY_SOURCE ui/win_main_win32.cpp)

# What the build-time tools share: their error, the atomic write, GDAL's vector files and
# polygons, and the frame of a builder of one resource from one input.
set(WAYLEDGER_BUILD_SUPPORT_SOURCES
    tools/build_support/atomic_file.cpp
    tools/build_support/gdal_vector.cpp
    tools/build_support/resource_builder_main.cpp)

# The catalog builder of the native build: its logic (also linked by its tests) and its entry.
set(WAYLEDGER_CATALOG_BUILDER_SOURCES
    tools/catalog_builder/build_summary.cpp
    tools/catalog_builder/catalog_build.cpp
    tools/catalog_builder/highway_routes.cpp
    tools/catalog_builder/polyline_decoder.cpp
    tools/catalog_builder/road_names.cpp
    tools/catalog_builder/road_points.cpp
    tools/catalog_builder/road_sources.cpp
    tools/catalog_builder/section_chaining.cpp
    tools/catalog_builder/state_lookup.cpp
    tools/catalog_builder/tiger_reader.cpp)
set(WAYLEDGER_CATALOG_BUILDER_ENTRY_SOURCE tools/catalog_builder/main.cpp)

# The outline builder of the native build (county and state outlines of the state map).
set(WAYLEDGER_OUTLINE_BUILDER_SOURCES
    tools/outline_builder/outline_build.cpp)
set(WAYLEDGER_OUTLINE_BUILDER_ENTRY_SOURCE tools/outline_builder/main.cpp)

# The state-line builder of the native build (the states' outlines for cutting drives).
set(WAYLEDGER_STATE_OUTLINE_BUILDER_SOURCES
    tools/state_outline_builder/state_outline_read.cpp)
set(WAYLEDGER_STATE_OUTLINE_BUILDER_ENTRY_SOURCE tools/state_outline_builder/main.cpp)

# The drive matcher of the native build: recordings matched to the catalog, as text.
set(WAYLEDGER_DRIVE_MATCHER_ENTRY_SOURCE tools/drive_matcher/main.cpp)
