#pragma once
#include <cstdint>

enum class UiLanguage : int32_t { English = 0, Spanish = 1, French = 2 };

// Every user-visible text: English, Spanish, French. English is the fallback.
struct LocalizedText {
    const char16_t* english;
    const char16_t* spanish;
    const char16_t* french;
};

inline const char16_t* pick(const LocalizedText& text, UiLanguage language) {
    switch (static_cast<int32_t>(language)) {
        case 1:
            return text.spanish;
        case 2:
            return text.french;
        default:
            return text.english;
    }
}
