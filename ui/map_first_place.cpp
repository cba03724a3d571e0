#include "ui/map_first_place.h"

#include <algorithm>

#include "paint/preview_panel.h"
#include "platform/scaling.h"
#include "ui/control_layout.h"

namespace {

// The room between two screen coordinates, none when they cross.
int32_t roomBetween(int32_t from, int32_t to) {
    return std::max(to - from, 0);
}

// A free column of the work area; the map keeps to the side facing what it leaves in sight.
struct Column {
    int32_t left;
    int32_t right;
    bool rightOfIt;  // the column is right of what it leaves in sight
};

// The wider of the columns right of `rightOf` and left of `leftOf`, each `gap` away; its
// width is 0 when neither is there.
Column widerColumn(const MapPlaceInputs& in, int32_t rightOf, int32_t leftOf) {
    const Column right = {rightOf + in.gap, in.work.right, true};
    const Column left = {in.work.left, leftOf - in.gap, false};
    const int32_t rightRoom = roomBetween(right.left, right.right);
    const int32_t leftRoom = roomBetween(left.left, left.right);
    if (rightRoom >= leftRoom)
        return rightRoom > 0 ? right : Column{0, 0, true};
    return left;
}

// A place of `width` in `column`, against its side nearest the main window.
PlaceRect inColumn(Column column, int32_t width, int32_t top, int32_t height) {
    const int32_t left = column.rightOfIt ? column.left : column.right - width;
    return {left, top, left + width, top + height};
}

}  // namespace

PlaceRect keptClientArea(double dpiScale) {
    // The preview too: a click on it opens the map, which must not lie over it then.
    PlaceRect kept = {scaledBy(dpiScale, PREVIEW_PANEL_X), scaledBy(dpiScale, PREVIEW_PANEL_Y),
                      scaledBy(dpiScale, PREVIEW_PANEL_X + PREVIEW_PANEL_WIDTH),
                      scaledBy(dpiScale, PREVIEW_PANEL_Y + PREVIEW_PANEL_HEIGHT)};
    for (const ControlRow& row : MAIN_CONTROLS) {
        if (row.id != ID_ADD_BUTTON && row.id != ID_SHEET_LIST && row.id != ID_SAVE_BUTTON)
            continue;
        kept.left = std::min(kept.left, scaledBy(dpiScale, row.x));
        kept.top = std::min(kept.top, scaledBy(dpiScale, row.y));
        kept.right = std::max(kept.right, scaledBy(dpiScale, row.x + row.width));
        kept.bottom = std::max(kept.bottom, scaledBy(dpiScale, row.y + row.height));
    }
    return kept;
}

PlaceRect mapFirstPlace(const MapPlaceInputs& in) {
    const int32_t width = std::min(in.wantedWidth, in.work.width());
    const int32_t height = std::min(in.wantedHeight, in.work.height());
    const int32_t top = std::clamp(in.owner.top, in.work.top, in.work.bottom - height);
    const int32_t narrowest = std::min(in.minWidth, width);
    // Beside the main window: the side with room for the wanted width, else the wider side
    // at the room it has.
    const Column rightOfOwner = {in.owner.right + in.gap, in.work.right, true};
    const Column leftOfOwner = {in.work.left, in.owner.left - in.gap, false};
    for (const Column& c : {rightOfOwner, leftOfOwner}) {
        if (roomBetween(c.left, c.right) >= width)
            return inColumn(c, width, top, height);
    }
    const Column beside = widerColumn(in, in.owner.right, in.owner.left);
    const int32_t besideRoom = roomBetween(beside.left, beside.right);
    if (besideRoom >= narrowest && besideRoom > 0)
        return inColumn(beside, besideRoom, top, height);
    // Over the main window, beside its kept parts.
    const Column overOwner = widerColumn(in, in.keep.right, in.keep.left);
    const int32_t overRoom = roomBetween(overOwner.left, overOwner.right);
    if (overRoom >= narrowest && overRoom > 0)
        return inColumn(overOwner, std::min(width, overRoom), top, height);
    // Above or below them, the full width of the work area's room.
    const int32_t below = roomBetween(in.keep.bottom + in.gap, in.work.bottom);
    const int32_t above = roomBetween(in.work.top, in.keep.top - in.gap);
    const int32_t rowRoom = std::max(below, above);
    if (rowRoom >= std::min(in.minHeight, height) && rowRoom > 0) {
        const int32_t rowHeight = std::min(height, rowRoom);
        const int32_t rowTop =
            below >= above ? in.keep.bottom + in.gap : in.keep.top - in.gap - rowHeight;
        const int32_t left = std::clamp(in.owner.left, in.work.left, in.work.right - width);
        return {left, rowTop, left + width, rowTop + rowHeight};
    }
    const int32_t left = in.work.right - width;
    return {left, top, left + width, top + height};
}
