/*
 * Turns a refusal into one localized sentence: the problem picks a catalogue text, and a line
 * number above zero appends a second text filled with that number.
 */
#include "drive/recording_problem_text.h"

#include <string>

namespace {

TextId reasonText(RecordingProblem problem) {
    switch (problem) {
        case RecordingProblem::NotARecording:
            return TextId::RecordingNotARecording;
        case RecordingProblem::Doctype:
            return TextId::RecordingDoctype;
        case RecordingProblem::Entity:
            return TextId::RecordingEntity;
        case RecordingProblem::OutOfRange:
            return TextId::RecordingOutOfRange;
        case RecordingProblem::BadNumber:
            return TextId::RecordingBadNumber;
        case RecordingProblem::BadTime:
            return TextId::RecordingBadTime;
        case RecordingProblem::NoDrive:
            return TextId::RecordingNoDrive;
        case RecordingProblem::NotUtf8:
            return TextId::RecordingNotUtf8;
        case RecordingProblem::BadMarkup:
            return TextId::RecordingBadMarkup;
        case RecordingProblem::TooLong:
            return TextId::RecordingTooLong;
        // Neither of these has a text of its own here, so both leave the switch for the fallback
        // below it. A problem added to the enum lands there too until it gets its own case.
        case RecordingProblem::WrittenByWayledger:
        case RecordingProblem::None:
            break;
    }
    return TextId::Changed;
}

}  // namespace

WideString recordingProblemText(RecordingProblem problem, uint64_t line, UiLanguage language) {
    WideString text = pick(reasonText(problem), language);
    if (line > 0) {
        // Decimal digits are plain ASCII, so widening them one char at a time gives correct wide
        // text; UTF-8 beyond ASCII could not be copied this way.
        const std::string digits = std::to_string(line);
        text += filledText(pick(TextId::RecordingAtLine, language),
                           WideString(digits.begin(), digits.end()));
    }
    return text;
}
