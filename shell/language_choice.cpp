#include "shell/language_choice.h"

LanguageChoice chooseLanguage(uint16_t userInterfaceLanguageId) {
    switch (userInterfaceLanguageId & 0x3FF) {
        case 0x0A:
            return {UiLanguage::Spanish, u"es-ES", 0x040A};
        case 0x0C:
            return {UiLanguage::French, u"fr-FR", 0x040C};
        default:
            return {UiLanguage::English, u"en-US", 0x0409};
    }
}
