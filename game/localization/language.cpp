#include "game/localization/language.h"

#include <cctype>

namespace game::Localization {

std::string Language::ValueOfKey(const std::string& key) const {
    auto it = keyValuePair.find(key);
    return it == keyValuePair.end() ? std::string() : it->second;
}

void Language::SetKeyValue(const std::string& key, const std::string& value) { keyValuePair.emplace(key, value); }

namespace {

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> out;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find(at, begin);
        if (end == std::string::npos) {
            out.push_back(text.substr(begin));
            return out;
        }
        out.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace

std::string LanguageNameOf(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string out = text.substr(b, e - b);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<Language> ParseLanguageTable(const std::string& table) {
    std::vector<Language> languages;
    if (table.empty()) return languages;
    const std::vector<std::string> lines = split(table, '\n');
    const std::vector<std::string> header = split(lines[0], '\t');
    for (size_t j = 1; j < header.size(); ++j) languages.emplace_back(LanguageNameOf(header[j]));
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> cells = split(lines[l], '\t');
        if (cells.size() < languages.size() + 1) break;
        for (size_t i = 0; i < languages.size(); ++i) languages[i].SetKeyValue(cells[0], cells[i + 1]);
    }
    return languages;
}

}  // namespace game::Localization
