#pragma once
// What a second start tells the user when the running copy did not take its files.
#include <cstddef>
#include <vector>

#include "text/text_catalogue.h"
#include "platform/wide_text.h"

// The files that were not opened, by name, one a line: at most HANDOVER_NAMES_SHOWN of them and
// how many more, each name cut to 80 characters like the names in the status line.
WideString handOverFailedText(UiLanguage language, const std::vector<WideString>& paths);

constexpr size_t HANDOVER_NAMES_SHOWN = 10;
