#pragma once
// The interface language, picked once at start from the user's interface language id.
#include <cstdint>

#include "platform/localized_text.h"

struct LanguageChoice {
    UiLanguage language;
    const char16_t* preferredName;  // for SetThreadPreferredUILanguages
    uint16_t threadLanguageId;      // for SetThreadUILanguage
};

// Spanish and French by their primary language (the low 10 bits), English for the rest.
LanguageChoice chooseLanguage(uint16_t userInterfaceLanguageId);
