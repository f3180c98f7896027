// Reading the language table: names from the header, texts as they stand, the first line of a
// key winning, and a short line ending the reading.
#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

#include "game/localization/language.h"

namespace {

using game::Localization::ParseLanguageTable;

struct Case {
    const char* name;
    std::string table;
    std::vector<std::string> languages;
    // key, language index, expected text
    std::vector<std::tuple<std::string, size_t, std::string>> texts;
    std::vector<std::string> missingKeys;  // in language 0
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class LanguageTable : public ::testing::TestWithParam<Case> {};

TEST_P(LanguageTable, Reads) {
    const Case& c = GetParam();
    auto langs = ParseLanguageTable(c.table);
    std::vector<std::string> names;
    for (auto& l : langs) names.push_back(l.name);
    EXPECT_EQ(names, c.languages);
    for (auto& [key, lang, text] : c.texts) {
        ASSERT_LT(lang, langs.size());
        EXPECT_EQ(langs[lang].ValueOfKey(key), text) << key << " in " << lang;
    }
    for (auto& key : c.missingKeys) {
        ASSERT_FALSE(langs.empty());
        EXPECT_FALSE(langs[0].HasKey(key)) << key;
        EXPECT_EQ(langs[0].ValueOfKey(key), "");
    }
}

const Case kCases[] = {
    {"HeaderNamesAreUpperCasedAndTrimmed", "KEY\tEnglish\t hindi \nPlay\tPLAY\tखेलें\n", {"ENGLISH", "HINDI"},
     {{"Play", 0, "PLAY"}, {"Play", 1, "खेलें"}}, {}},
    {"FirstLineOfAKeyWins", "KEY\tEnglish\tFrench\nGo\tGo\tAllez\nGo\tLater\tPlus tard\nStop\tStop\tArrêt\n",
     {"ENGLISH", "FRENCH"}, {{"Go", 0, "Go"}, {"Go", 1, "Allez"}, {"Stop", 1, "Arrêt"}}, {}},
    {"ShortLineEndsTheReading", "KEY\tEnglish\tHindi\nA\ta\tअ\nB\tb\nC\tc\tस\n", {"ENGLISH", "HINDI"},
     {{"A", 0, "a"}, {"A", 1, "अ"}}, {"B", "C"}},
    {"EmptyLineAfterTheLastBreakIsHarmless", "KEY\tEnglish\nA\ta\n", {"ENGLISH"}, {{"A", 0, "a"}}, {""}},
    {"CellsAreKeptAsTheyStand", "KEY\tEnglish\tSpanish\r\nA\t  spaced  \t\"quoted\"\r\n", {"ENGLISH", "SPANISH"},
     {{"A", 0, "  spaced  "}, {"A", 1, "\"quoted\"\r"}}, {}},
    {"ExtraCellsAreIgnored", "KEY\tEnglish\nA\ta\textra\n", {"ENGLISH"}, {{"A", 0, "a"}}, {}},
    {"NoTableNoLanguages", "", {}, {}, {}},
    {"MissingKeyReadsEmpty", "KEY\tEnglish\nA\ta\n", {"ENGLISH"}, {}, {"Nope"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageTable, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

// The shipped table: four languages, and every key with a text in each of them.
TEST(ShippedLanguageTable, EveryKeyHasEveryLanguage) {
    std::ifstream in(LANGUAGE_TABLE, std::ios::binary);
    ASSERT_TRUE(in) << LANGUAGE_TABLE;
    std::string table((std::istreambuf_iterator<char>(in)), {});
    auto langs = ParseLanguageTable(table);
    std::vector<std::string> names;
    for (auto& l : langs) names.push_back(l.name);
    ASSERT_EQ(names, (std::vector<std::string>{"ENGLISH", "HINDI", "SPANISH", "FRENCH"}));
    // Every line was read: none ended the reading early.
    size_t lines = 0;
    for (char ch : table) lines += ch == '\n';
    EXPECT_EQ(langs[0].keyValuePair.size(), lines - 1);
    for (auto& [key, english] : langs[0].keyValuePair)
        for (auto& l : langs) EXPECT_FALSE(l.ValueOfKey(key).empty()) << key << " in " << l.name;
}

}  // namespace
