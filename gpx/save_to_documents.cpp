#include "gpx/save_to_documents.h"

#include "gpx/gpx_file_name.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"

WideString saveSheetToDocuments(const MileageSheet& rows) {
    WideString folder;
    if (!platform::documentsFolder(folder))
        return {};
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
            return {};

        if (!writeGpxDocument(rows, output))
            return {};
        // The rename refuses a name that appeared meanwhile; no other number is tried then,
        // and the destructor removes the temporary file.
        if (!output.commit(finalName))
            return {};
        return finalName;
    }
    return {};
}
