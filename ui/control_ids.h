#pragma once
// The child-window identifiers of the main window's controls, which are also the command ids
// of their WM_COMMAND notifications. The section labels and the hint line carry id 0.

constexpr int ID_STATE_COMBO = 101;
constexpr int ID_SEARCH_EDIT = 102;
constexpr int ID_RESULT_LIST = 103;
constexpr int ID_ADD_BUTTON = 104;
constexpr int ID_SHEET_LIST = 105;
constexpr int ID_REMOVE_BUTTON = 106;
constexpr int ID_SAVE_BUTTON = 107;
constexpr int ID_LENGTH_LABEL = 108;
constexpr int ID_SECTION_TITLE = 109;
constexpr int ID_STATUS_TEXT = 110;
constexpr int ID_TOTAL_LABEL = 111;
constexpr int ID_CLOCK_LABEL = 112;
