#pragma once
// A sheet saved as a GPX file in Documents under a free timestamped name, through a
// ".partial" file that is renamed only once it is complete.
#include <cstdint>

#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

// Where a save stopped.
enum class SaveStep : int32_t {
    None,           // it did not: the file is saved
    FindDocuments,  // the Documents folder could not be looked up
    MakeFile,       // the ".partial" file could not be made in it
    WriteData,      // writing or flushing it failed
    NameFile,       // giving it its final name failed
    AllNamesTaken,  // every name of this second was taken
    Start,          // the save could not start at all (no memory, no thread)
};

struct SaveOutcome {
    WideString path;  // the saved file, empty after a failure
    SaveStep failedStep = SaveStep::None;
    uint32_t systemError = 0;  // the system's code for the failure, 0 when none
};

// Writes the rows as a GPX file in Documents: the full path, or the step that failed and the
// system's code for why.
SaveOutcome saveSheetToDocuments(const MileageSheet& rows);

// What the status line says about a failed save, in `language`: that the file could not be
// saved, the step, and the system's words for the error (from platform::systemErrorText, in the
// calling thread's interface language).
WideString saveFailedText(UiLanguage language, const SaveOutcome& outcome);
