#pragma once
// The interface language, picked once at start from the user's interface language id.
#include <cstdint>

#include "text/text_catalogue.h"

// The language ids the choice reads and sets (the Win32 code holds them to the real names).
constexpr uint16_t PRIMARY_LANGUAGE_MASK = 0x3FF;       // PRIMARYLANGID
constexpr uint16_t PRIMARY_LANGUAGE_SPANISH = 0x0A;     // LANG_SPANISH
constexpr uint16_t PRIMARY_LANGUAGE_FRENCH = 0x0C;      // LANG_FRENCH
constexpr uint16_t LANGUAGE_ID_SPANISH_SPAIN = 0x040A;  // MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH)
constexpr uint16_t LANGUAGE_ID_FRENCH_FRANCE = 0x040C;  // MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)
constexpr uint16_t LANGUAGE_ID_ENGLISH_US = 0x0409;  // MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)

struct LanguageChoice {
    UiLanguage language;
    const char16_t* preferredName;  // for SetThreadPreferredUILanguages
    uint16_t threadLanguageId;      // for SetThreadUILanguage
};

// Spanish and French by their primary language (the low 10 bits), English for the rest.
LanguageChoice chooseLanguage(uint16_t userInterfaceLanguageId);
