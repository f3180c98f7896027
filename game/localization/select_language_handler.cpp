#include "game/localization/select_language_handler.h"

#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"

namespace game {

RR_REGISTER(SelectLanguageHandler) {
    r.Field("dropDownListMultiLanguage", &SelectLanguageHandler::dropDownListMultiLanguage);
    r.Op("SelectLanguage", &SelectLanguageHandler::SelectLanguage);
}

void SelectLanguageHandler::Awake() {
    engine::Dropdown* d = dropDownListMultiLanguage.get();
    if (!d) return;
    if (Localization::TextReader* reader = Localization::TextReader::Instance.get()) {
        std::vector<std::string> names;
        for (size_t i = 0; i < reader->allLanguages.size(); ++i)
            if (reader->CanDraw(i)) names.push_back(reader->allLanguages[i].name);
        if (!names.empty()) {
            d->ClearOptions();
            d->AddOptions(names);
        }
    }
    // Entries are found by name: a language left out moves the ones after it up.
    const int shown = d->IndexOfCaption(LanguageHandler::CurrentLanguageName());
    d->SetValueWithoutNotify(shown >= 0 ? shown : 0);
}

void SelectLanguageHandler::SelectLanguage() {
    engine::Dropdown* d = dropDownListMultiLanguage.get();
    LanguageHandler* h = LanguageHandler::Instance();
    if (!d || !h || d->value < 0 || size_t(d->value) >= d->options.size()) return;
    h->SetLanguageIndex(d->options[size_t(d->value)].text);
}

}  // namespace game
