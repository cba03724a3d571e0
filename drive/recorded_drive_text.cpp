#include "drive/recorded_drive_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalog/state_table.h"
#include "sheet/number_text.h"

namespace {

// `value` with `digits` decimals and `decimal` as the separator.
WideString fixedText(double value, int digits, WideView decimal) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*f", digits, value);
    WideString wide;
    for (int i = 0; i < length && i < static_cast<int>(sizeof text); ++i) {
        if (text[i] == '.')
            wide += decimal;
        else
            wide += static_cast<char16_t>(text[i]);
    }
    return wide;
}

}  // namespace

RecordedDriveSummary summarizeDrive(std::span<const SheetEntry> parts, size_t points,
                                    const BridgedGaps& gaps) {
    RecordedDriveSummary summary;
    summary.points = points;
    summary.gaps = gaps;
    for (const SheetEntry& part : parts) {
        summary.miles += part.miles;
        if (part.stateIndex < 0 || static_cast<size_t>(part.stateIndex) >= StateTable.size()) {
            summary.outside = true;
            summary.outsideMiles += part.miles;
            continue;
        }
        auto known =
            std::find_if(summary.states.begin(), summary.states.end(),
                         [&](const DriveStateMiles& s) { return s.state == part.stateIndex; });
        if (known == summary.states.end())
            summary.states.push_back({part.stateIndex, part.miles});
        else
            known->miles += part.miles;
    }
    return summary;
}

WideString recordedDriveText(UiLanguage language, const RecordedDriveSummary& summary,
                             WideView decimal, WideView thousands) {
    WideString text = pick(TextId::DriveRecorded, language);
    // A drive wholly outside the states is told by that part alone, its miles once.
    if (!summary.states.empty() || !summary.outside) {
        text += fixedText(summary.miles, 3, decimal);
        text += u" mi";
    }
    if (!summary.states.empty()) {
        text += pick(TextId::DriveIn, language);
        text += groupedNumber(summary.states.size(), thousands);
        text += pick(summary.states.size() == 1 ? TextId::DriveStateOne : TextId::DriveStatesMany,
                     language);
        for (size_t i = 0; i < summary.states.size(); ++i) {
            if (i > 0)
                text += u", ";
            text += StateTable[static_cast<size_t>(summary.states[i].state)].postalCode;
            text += u" ";
            text += fixedText(summary.states[i].miles, 3, decimal);
        }
        text += u")";
    }
    if (summary.outside) {
        if (!summary.states.empty())
            text += pick(TextId::DriveOutsideAnd, language);
        text += fixedText(summary.outsideMiles, 3, decimal);
        text += pick(TextId::DriveOutsideMiles, language);
    }
    text += u", ";
    text += groupedNumber(summary.points, thousands);
    text += pick(summary.points == 1 ? TextId::DrivePointOne : TextId::DrivePointsMany, language);
    const BridgedGaps& gaps = summary.gaps;
    if (gaps.count == 0) {
        text += pick(TextId::DriveNoGaps, language);
    } else {
        const bool one = gaps.count == 1;
        text += u", ";
        text += groupedNumber(gaps.count, thousands);
        text += pick(one ? TextId::DriveGapOne : TextId::DriveGapsMany, language);
        // Without times a gap is only a jump in place: its minutes are not known.
        if (gaps.minutes > 0.0) {
            text += pick(TextId::DriveGapOf, language);
            text += groupedNumber(static_cast<uint64_t>(std::llround(gaps.minutes)), thousands);
            text += u" min";
        }
        text += pick(one ? TextId::DriveBridgedOne : TextId::DriveBridgedMany, language);
        text += u" (";
        text += fixedText(gaps.miles, 1, decimal);
        text += u" mi)";
    }
    return text + u".";
}

WideString recordedDriveTitle(UiLanguage language, WideView name, WideView firstDate) {
    WideString title = pick(TextId::RecordedTitle, language);
    title += name;
    if (!firstDate.empty()) {
        title += u" ";
        title += firstDate;
    }
    return title;
}
