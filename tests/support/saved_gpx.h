#pragma once
// GPX documents as the program writes them, for the tests that read them back, and readers
// that hand a document to the saved-sheet reader the way a file would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "catalog/unnamed_road.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "gpx/saved_sheet_reader.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_env.h"

// The document the writer makes of `rows`, written through a real file (a large one is
// flushed on the way, as in a save) and read back.
inline std::string writtenGpx(const MileageSheet& rows) {
    ScratchFolder folder;
    const WideString partial = (folder.path / "sheet.gpx.partial").u16string();
    const WideString final = (folder.path / "sheet.gpx").u16string();
    {
        PartialFile output;
        platform::CreateOutcome outcome{};
        output.handle = platform::createNewFile(partial, outcome);
        EXPECT_NE(output.handle, platform::INVALID_FILE);
        EXPECT_TRUE(writeGpxDocument(rows, output));
        EXPECT_TRUE(output.commit(final));
    }
    return readBytes(pathOf(final));
}

// What a reader handed out, to show how far the reading went.
struct ReadCount {
    uint64_t bytes = 0;
    uint64_t calls = 0;
};

// Hands out `bytes` in pieces of at most `piece` bytes, like a file read in chunks; fails
// with -1 once `failAfter` bytes have been handed out, when that is set.
inline ByteReader memoryReader(std::shared_ptr<const std::string> bytes,
                               std::shared_ptr<ReadCount> count, size_t piece = SIZE_MAX,
                               uint64_t failAfter = UINT64_MAX) {
    return [bytes, count, piece, failAfter](uint8_t* buffer, size_t capacity) -> int64_t {
        ++count->calls;
        if (count->bytes >= failAfter)
            return -1;
        const uint64_t left = bytes->size() - count->bytes;
        const size_t take = static_cast<size_t>(
            std::min<uint64_t>({left, capacity, piece, failAfter - count->bytes}));
        std::memcpy(buffer, bytes->data() + count->bytes, take);
        count->bytes += take;
        return static_cast<int64_t>(take);
    };
}

// The document `bytes` read back over `container`'s sections as a file would be: handed out
// in pieces of at most `piece` bytes, failing once `failAfter` bytes are out, and lines up to
// `lineLimit` (longestSavedLine of the container and the unnamed-road texts).
inline SavedSheetResult readSavedBytes(const std::string& bytes, std::span<const uint8_t> container,
                                       size_t lineLimit, size_t piece = SIZE_MAX,
                                       uint64_t failAfter = UINT64_MAX) {
    return readSavedSheet(memoryReader(std::make_shared<std::string>(bytes),
                                       std::make_shared<ReadCount>(), piece, failAfter),
                          container, UNNAMED_ROAD_TEXT, lineLimit);
}

// The file checked against the GPX 1.1 schema the test runner names, with xmllint (natively:
// the tests under Wine leave the check to the runner).
inline void expectSchemaValid(const std::filesystem::path& file) {
    const std::string xsd = testEnv("WAYLEDGER_GPX_XSD");
    ASSERT_FALSE(xsd.empty());
    const std::string command =
        "xmllint --noout --schema '" + xsd + "' '" + file.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The document written to a file and checked as above.
inline void expectSchemaValid(const std::string& document) {
    ScratchFolder folder;
    const std::filesystem::path written = folder.path / "document.gpx";
    writeBytes(written, document);
    expectSchemaValid(written);
}

// `text` with the first `from` replaced by `to`: a document altered as another program would;
// a `from` that is not there fails the test.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
