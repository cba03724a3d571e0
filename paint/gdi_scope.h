#pragma once
// Scope objects for GDI: what is selected is selected back, what is created is deleted.
#ifdef _WIN32
#include <windows.h>

struct SelectedObject {
    HDC dc;
    HGDIOBJ previous;
    SelectedObject(HDC dc_, HGDIOBJ object) : dc(dc_), previous(SelectObject(dc_, object)) {}
    ~SelectedObject() { SelectObject(dc, previous); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
};

struct OwnedPen {
    HPEN pen;
    explicit OwnedPen(HPEN pen_) : pen(pen_) {}
    ~OwnedPen() { DeleteObject(pen); }
    OwnedPen(const OwnedPen&) = delete;
    OwnedPen& operator=(const OwnedPen&) = delete;
};
#endif
