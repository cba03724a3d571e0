#include "gpx/save_to_documents.h"

#include "gpx/gpx_file_name.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"

namespace {

SaveOutcome failed(SaveStep step) {
    SaveOutcome outcome;
    outcome.failedStep = step;
    outcome.systemError = platform::lastSystemError();
    return outcome;
}

TextId stepText(SaveStep step) {
    switch (step) {
        case SaveStep::FindDocuments:
            return TextId::SaveStepFindDocuments;
        case SaveStep::MakeFile:
            return TextId::SaveStepCreateFile;
        case SaveStep::WriteData:
            return TextId::SaveStepWriteFile;
        case SaveStep::NameFile:
            return TextId::SaveStepNameFile;
        case SaveStep::AllNamesTaken:
            return TextId::SaveStepAllNamesTaken;
        default:
            return TextId::SaveFailed;
    }
}

}  // namespace

SaveOutcome saveSheetToDocuments(const MileageSheet& rows) {
    WideString folder;
    if (!platform::documentsFolder(folder))
        return failed(SaveStep::FindDocuments);
    // Read once, so that every attempt of this save shares the stem.
    const WideString stem = gpxFileStem(platform::localTime());

    for (uint32_t attempt = 0; attempt <= GPX_LAST_ATTEMPT; ++attempt) {
        const WideString finalName = gpxFinalName(folder, stem, attempt);
        // A file or a folder of that name: taken.
        if (platform::pathExists(finalName))
            continue;

        PartialFile output;
        platform::CreateOutcome outcome = platform::CreateOutcome::Failed;
        output.handle = platform::createNewFile(gpxTemporaryName(finalName), outcome);
        // A leftover of an interrupted save, or another save this very second: leave it be.
        if (outcome == platform::CreateOutcome::AlreadyExists)
            continue;
        // Access denied, no folder, no space: another name would fare no better.
        if (outcome != platform::CreateOutcome::Created)
            return failed(SaveStep::MakeFile);

        if (!writeGpxDocument(rows, output)) {
            if (output.writeFailed)
                return failed(SaveStep::WriteData);
            // The writer refused a row (a point out of range): no system error to tell.
            SaveOutcome refused;
            refused.failedStep = SaveStep::WriteData;
            return refused;
        }
        // The rename refuses a name that appeared meanwhile; no other number is tried then,
        // and the destructor removes the temporary file.
        if (!output.commit(finalName))
            return failed(output.renaming ? SaveStep::NameFile : SaveStep::WriteData);
        SaveOutcome saved;
        saved.path = finalName;
        return saved;
    }
    SaveOutcome taken;
    taken.failedStep = SaveStep::AllNamesTaken;
    return taken;
}

WideString saveFailedText(UiLanguage language, const SaveOutcome& outcome) {
    // Without a step there is nothing to add to the general advice.
    if (outcome.failedStep == SaveStep::Start || outcome.failedStep == SaveStep::None)
        return pick(TextId::SaveFailed, language);
    WideString text = pick(TextId::SaveFailedStart, language);
    text += pick(stepText(outcome.failedStep), language);
    const WideString reason =
        outcome.systemError != 0 ? platform::systemErrorText(outcome.systemError) : WideString();
    if (!reason.empty()) {
        text += pick(TextId::ReasonSeparator, language);
        text += reason;
    }
    return text + u".";
}
