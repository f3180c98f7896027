#pragma once
// A fixed phrase that the screens fill in at run time, in the chosen language: the language
// table's text of `key`, or `english` when there is no table or the table lacks the key.
#include <string>

#include "game/localization/language_handler.h"

namespace game {

inline std::string LocalText(const std::string& key, const std::string& english) {
    std::string text = LanguageHandler::GetCurrentLanguageText(key);
    return text.empty() ? english : text;
}

}  // namespace game
