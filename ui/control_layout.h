#pragma once
// The seventeen child controls of the main window, in creation order (which is also the Tab
// order and the order of the child windows), with their 96-dpi rectangles.
#include <array>
#include <cstdint>

#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "ui/control_ids.h"

constexpr int MAIN_CLIENT_WIDTH = 780;
constexpr int MAIN_CLIENT_HEIGHT = 574;
constexpr int LABEL_HEIGHT = 23;

enum class ControlFont { Body, Label, Total };

// What text a control starts with.
enum class ControlText { Fixed, Clock };

struct ControlRow {
    const char16_t* className;
    int id;          // 0 for the section labels and the hint line, which keep no handle
    uint32_t style;  // besides WS_CHILD and WS_VISIBLE
    int x;
    int y;
    int width;
    int height;
    ControlFont font;
    TextId text;
    bool sectionLabel;  // made by createLabel
    ControlText textKind;
};

namespace control_style {
constexpr uint32_t STATE_COMBO = 0x00210003;  // CBS_DROPDOWNLIST, WS_VSCROLL, WS_TABSTOP
constexpr uint32_t SEARCH_EDIT = 0x00810080;  // ES_AUTOHSCROLL, WS_BORDER, WS_TABSTOP
constexpr uint32_t LIST = 0x00A10101;         // LBS_NOTIFY, LBS_NOINTEGRALHEIGHT, WS_VSCROLL,
                                              // WS_BORDER, WS_TABSTOP
constexpr uint32_t END_ELLIPSIS = 0x4000;     // SS_ENDELLIPSIS
constexpr uint32_t CENTER_IMAGE = 0x0200;     // SS_CENTERIMAGE
constexpr uint32_t PUSH_BUTTON = 0x00010000;  // BS_PUSHBUTTON, WS_TABSTOP
constexpr uint32_t STATUS_EDIT = 0x00010804;  // ES_MULTILINE, ES_READONLY, WS_TABSTOP
constexpr uint32_t RIGHT = 0x0002;            // SS_RIGHT
}  // namespace control_style

// The search box takes no more characters. Every edit compares the whole text with every name
// of the state, at a cost that grows with the text (several seconds per key for 30,000
// characters); a road name is at most 100 bytes, so a whole name still fits.
constexpr uint32_t SEARCH_TEXT_LIMIT = 100;

// clang-format off
constexpr std::array<ControlRow, 17> MAIN_CONTROLS = {{
    {u"STATIC", 0, 0, 24, 96, 116, LABEL_HEIGHT, ControlFont::Label, TextId::StateLabel, true, ControlText::Fixed},
    {u"COMBOBOX", ID_STATE_COMBO, control_style::STATE_COMBO, 24, 119, 321, 340, ControlFont::Body, TextId::NoText, false, ControlText::Fixed},
    {u"STATIC", 0, 0, 24, 159, 321, LABEL_HEIGHT, ControlFont::Label, TextId::FindRoadLabel, true, ControlText::Fixed},
    {u"EDIT", ID_SEARCH_EDIT, control_style::SEARCH_EDIT, 24, 183, 321, 30, ControlFont::Body, TextId::NoText, false, ControlText::Fixed},
    {u"LISTBOX", ID_RESULT_LIST, control_style::LIST, 24, 219, 321, 238, ControlFont::Body, TextId::NoText, false, ControlText::Fixed},
    {u"STATIC", ID_SECTION_TITLE, control_style::END_ELLIPSIS, 384, 81, 370, 24, ControlFont::Body, TextId::NoText, false, ControlText::Fixed},
    {u"STATIC", ID_LENGTH_LABEL, control_style::CENTER_IMAGE, 383, 248, 175, 34, ControlFont::Label, TextId::NoText, false, ControlText::Fixed},
    {u"BUTTON", ID_ADD_BUTTON, control_style::PUSH_BUTTON, 558, 248, 195, 32, ControlFont::Body, TextId::AddSection, false, ControlText::Fixed},
    {u"STATIC", 0, 0, 383, 297, 370, LABEL_HEIGHT, ControlFont::Label, TextId::SelectedSectionsLabel, true, ControlText::Fixed},
    {u"LISTBOX", ID_SHEET_LIST, control_style::LIST, 383, 322, 370, 96, ControlFont::Body, TextId::NoText, false, ControlText::Fixed},
    {u"BUTTON", ID_REMOVE_BUTTON, control_style::PUSH_BUTTON, 383, 425, 108, 32, ControlFont::Body, TextId::Remove, false, ControlText::Fixed},
    {u"BUTTON", ID_SAVE_BUTTON, control_style::PUSH_BUTTON, 498, 425, 255, 32, ControlFont::Body, TextId::SaveGpx, false, ControlText::Fixed},
    {u"STATIC", 0, 0, 24, 479, 160, LABEL_HEIGHT, ControlFont::Label, TextId::TotalDistanceLabel, true, ControlText::Fixed},
    {u"STATIC", ID_TOTAL_LABEL, 0, 24, 501, 245, 43, ControlFont::Total, TextId::NoText, false, ControlText::Fixed},
    {u"EDIT", ID_STATUS_TEXT, control_style::STATUS_EDIT, 278, 480, 475, 49, ControlFont::Body, TextId::StatusStart, false, ControlText::Fixed},
    {u"STATIC", ID_CLOCK_LABEL, control_style::RIGHT, 528, 540, 226, 23, ControlFont::Body, TextId::NoText, false, ControlText::Clock},
    {u"STATIC", 0, 0, 24, 546, 500, 21, ControlFont::Body, TextId::TrayHint, false, ControlText::Fixed},
}};
// clang-format on

// The state chooser's row text: postal code, three spaces, English name.
WideString stateComboText(int stateIndex);
