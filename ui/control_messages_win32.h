#pragma once
// Thin named helpers over the control messages the program sends, so that the code that uses
// them reads like what it does. Each is one message (or two that always go together).
#include <windows.h>

#include <cstdint>

#include "platform/wide_text.h"

// List boxes. Neither of the program's lists sorts, so a row added goes to the end.

// The selected row, -1 when none is.
int32_t selectedListRow(HWND list);
// The item data of a row.
LPARAM listRowData(HWND list, int32_t row);
// Adds a row at the end; its index, or -1 when the list refuses it.
int32_t addListRow(HWND list, const WideString& text);
// The same with the row's item data, which is set only when the row was added.
int32_t addListRow(HWND list, const WideString& text, LPARAM data);
// The same from a NUL-ended text.
int32_t addListRow(HWND list, const char16_t* text, LPARAM data);
// A row of a NUL-ended text, without item data.
int32_t addListRow(HWND list, const char16_t* text);
// The row's rectangle in the list's client area; false when there is no such row.
bool listRowRect(HWND list, int32_t row, RECT& rect);
void selectListRow(HWND list, int32_t row);
// The row's text; empty when there is no such row.
WideString listRowText(HWND list, int32_t row);
// The row at a point of the list's client area; -1 where there is none.
int32_t listRowAt(HWND list, POINT client);
void deleteListRow(HWND list, int32_t row);
void clearList(HWND list);
// Room for `rows` more rows of about `unitsPerRow` text units each, taken at once, so that
// adding many rows does not grow the list's storage one step at a time.
void reserveListRows(HWND list, size_t rows, size_t unitsPerRow);

// Combo boxes.

void addComboRow(HWND combo, const WideString& text);
void selectComboRow(HWND combo, int32_t row);
// The selected row when it is one of the first `rowCount` rows, else -1 (also for none).
int32_t selectedComboRow(HWND combo, int32_t rowCount);

// Edit controls.

struct EditSelection {
    DWORD start;
    DWORD end;
};
EditSelection editSelection(HWND edit);
uint32_t editTextLimit(HWND edit);
// The most characters typing or pasting may leave in the control.
void setEditTextLimit(HWND edit, uint32_t limit);
bool editCanUndo(HWND edit);
void selectAllText(HWND edit);
void copySelection(HWND edit);
// Asks the control to paste; the edit menu's subclass refuses it when there is no text.
void pasteClipboard(HWND edit);

// Tooltips.

// Adds a tool to the tooltip control: `rect` of `owner`'s client area shows `text` (copied).
void addToolTipArea(HWND tip, HWND owner, UINT_PTR id, const RECT& rect, const WideString& text);
// Takes the tool away again; nothing happens when there is none of that id.
void removeToolTipArea(HWND tip, HWND owner, UINT_PTR id);
// Hands one of the owner's mouse messages to its tooltip, which the tooltip needs to show.
void relayToolTipMouse(HWND tip, HWND owner, UINT message, WPARAM wParam, LPARAM lParam);
// A tool the owner shows and hides itself, at a place it gives, over what it explains (the
// mouse goes through it to the owner).
void addTrackedToolTip(HWND tip, HWND owner, UINT_PTR id);
// Shows the tracked tool with `text` (copied), its top left corner at `screen`.
void showTrackedToolTip(HWND tip, HWND owner, UINT_PTR id, const WideString& text, POINT screen);
void hideTrackedToolTip(HWND tip, HWND owner, UINT_PTR id);

// Any control.

// Whether the control repaints as it changes; off while a list is refilled.
void setRedraw(HWND control, bool redraw);
// The font the control draws its text in; it redraws at once.
void setControlFont(HWND control, HFONT font);
// The font the control draws its text in now; the system's when none was set.
HFONT controlFont(HWND control);
