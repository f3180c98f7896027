#pragma once
// One language of the table: its name and its texts by key.
#include <string>
#include <unordered_map>
#include <vector>

namespace game::Localization {

class Language {
public:
    Language() = default;
    explicit Language(std::string languageName) : name(std::move(languageName)) {}

    std::string name;  // the header cell, upper-cased and trimmed
    std::unordered_map<std::string, std::string> keyValuePair;

    // The text, or the empty text for a key the language lacks.
    std::string ValueOfKey(const std::string& key) const;
    void SetKeyValue(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return keyValuePair.count(key) != 0; }
};

// The table's text: line 0 names the languages (cell 0 ignored), every later line is a key and
// its text in each language, tab-separated. Cells are kept exactly as they stand. The first line
// of a key wins; a line with fewer cells than the header ends the reading there.
std::vector<Language> ParseLanguageTable(const std::string& table);

// Upper case (ASCII letters) without surrounding white space, as language names are compared.
std::string LanguageNameOf(const std::string& text);

}  // namespace game::Localization
