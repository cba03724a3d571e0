#pragma once
// What a test reads of a window, one of its own or one of the running program's: a window's
// text, a list box's rows, item data and selection, the clipboard's text, and for a window of
// the test's own its client area's pixels. The messages
// cross into another process as well, so the in-process tests and the acceptance driver
// read windows the same way. Also what a test puts on the clipboard, as another program would.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wide_text.h"

namespace probe {

// The window's text, read in one message: it may change between asking its length and
// reading it (the status line does when a save ends).
WideString windowText(HWND window);
std::vector<WideString> listRows(HWND list);
int listCount(HWND list);
LRESULT listItemData(HWND list, int row);
// The selected row, -1 when none is.
int listSelection(HWND list);
// The clipboard's text, empty when it holds none. Another window may hold the clipboard for
// a moment (the program copying a report): the probe tries again for up to a second.
WideString clipboardText(HWND owner);
// Puts the text, or a small picture and no text, on the clipboard in place of what it held;
// false when the clipboard could not be opened or took nothing.
bool putTextOnClipboard(HWND owner, const std::wstring& text);
bool putPictureOnClipboard(HWND owner);

// A window's client area as it is drawn now, read through its own device context (a window of
// the test's process): one 0xRRGGBB value a pixel, row by row.
struct ClientPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Whether a pixel of exactly `colour` lies within `radius` pixels of `at` across and down.
    bool colourNear(POINT at, COLORREF colour, int radius) const;
    // How many pixels are of exactly `colour`.
    size_t count(COLORREF colour) const;
};
ClientPicture clientPicture(HWND window);

}  // namespace probe
