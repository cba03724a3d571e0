#include "ui/language_choice.h"

LanguageChoice chooseLanguage(uint16_t userInterfaceLanguageId) {
    switch (userInterfaceLanguageId & PRIMARY_LANGUAGE_MASK) {
        case PRIMARY_LANGUAGE_SPANISH:
            return {UiLanguage::Spanish, u"es-ES", LANGUAGE_ID_SPANISH_SPAIN};
        case PRIMARY_LANGUAGE_FRENCH:
            return {UiLanguage::French, u"fr-FR", LANGUAGE_ID_FRENCH_FRANCE};
        default:
            return {UiLanguage::English, u"en-US", LANGUAGE_ID_ENGLISH_US};
    }
}
