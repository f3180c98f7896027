#pragma once
// The chosen language's text of a key: the language table lives with the game, and the
// framework's own messages (the exit question, its toasts) are shown in the player's language
// through this seam. The game installs the lookup when its language table is read.
#include <string>

namespace contract {

using TextLookup = std::string (*)(const std::string& key);

inline TextLookup& InstalledTextLookup() {
    static TextLookup lookup = nullptr;
    return lookup;
}
inline void InstallTextLookup(TextLookup lookup) { InstalledTextLookup() = lookup; }

// The text of `key` in the chosen language, or `english` when no table answers for the key.
inline std::string LocalText(const std::string& key, const std::string& english) {
    TextLookup lookup = InstalledTextLookup();
    std::string text = lookup ? lookup(key) : std::string();
    return text.empty() ? english : text;
}

}  // namespace contract
