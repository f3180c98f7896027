#pragma once
// Runs scenario files through the real binary, one after another on one data folder (so a later
// file sees what an earlier one stored, as a later app start would), and checks each report
// against the file's own "expect" block:
//
//   "expect": {"store": {"TotalMoney": 1000},      values in the store at the end
//              "absent": ["LanguageIndex"],         keys the store must not have
//              "texts": {"PlayText": "खेलें"},       texts on screen at the end, by object name
//              "scene": "Menu",                     the active scene at the end
//              "translated": true}                  no text on screen is left in English when
//                                                   another language is chosen
//
// Each file's steps fail the run themselves when an `until` times out, so waits double as checks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/localization/language.h"
#include "tests/app/scenario_binary.h"

namespace scenario_chain {

namespace fs = std::filesystem;

struct Chain {
    std::string name;
    std::vector<std::string> files;  // relative to the scenario folder
};

inline std::ostream& operator<<(std::ostream& os, const Chain& c) { return os << c.name; }

inline nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

inline std::string tail(const nlohmann::json& report) {
    std::string out;
    if (!report.is_object() || !report.contains("log")) return out;
    const auto& log = report["log"];
    for (size_t i = log.size() > 25 ? log.size() - 25 : 0; i < log.size(); ++i) out += "  " + log[i].value("text", "") + "\n";
    return out;
}

// Texts on screen that are still the English text of a key whose text in the chosen language
// is different.
inline std::vector<std::string> untranslated(const nlohmann::json& report, const std::string& tablePath) {
    std::ifstream in(tablePath, std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(in)), {});
    auto languages = game::Localization::ParseLanguageTable(table);
    std::vector<std::string> out;
    if (languages.empty()) return {"(no table)"};
    const int chosen = report["store"].value("LanguageIndex", 0);
    if (chosen < 0 || size_t(chosen) >= languages.size()) return {"(stored language index out of the table)"};
    const game::Localization::Language* current = &languages[size_t(chosen)];
    for (auto& [object, text] : report["texts"].items()) {
        if (!text.is_string()) continue;
        for (auto& [key, english] : languages[0].keyValuePair)
            if (english == text.get<std::string>() && current->ValueOfKey(key) != english) out.push_back(object + " = " + english);
    }
    return out;
}

inline void RunChain(const Chain& chain, const fs::path& scenarioDir, const std::string& binary, const std::string& tablePath) {
    std::string tmpl = (fs::temp_directory_path() / "railrun-chain-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const fs::path data = dir / "data";
    for (size_t i = 0; i < chain.files.size(); ++i) {
        const fs::path file = scenarioDir / chain.files[i];
        const fs::path report = dir / ("report" + std::to_string(i) + ".json");
        SCOPED_TRACE(chain.files[i]);
        const auto run =
            app::scenario::test::RunScenarioBinary(binary, file, report, " 2>" + (dir / "stderr.txt").string(), data);
        const int st = run.status;
        const nlohmann::json& r = run.report;
        ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
            << "the scenario failed: " << (r.is_object() ? r.value("error", nlohmann::json()).dump() : "no report") << "\n"
            << tail(r);
        const nlohmann::json scenario = readJson(file);
        if (!scenario.contains("expect")) continue;
        const nlohmann::json& e = scenario["expect"];
        if (e.contains("store")) {
            for (auto& [k, v] : e["store"].items()) EXPECT_EQ(r["store"].value(k, nlohmann::json()), v) << "store " << k;
        }
        if (e.contains("absent")) {
            for (auto& k : e["absent"]) EXPECT_FALSE(r["store"].contains(k.get<std::string>())) << "store has " << k;
        }
        if (e.contains("texts")) {
            for (auto& [k, v] : e["texts"].items()) EXPECT_EQ(r["texts"].value(k, nlohmann::json()), v) << "text " << k;
        }
        if (e.contains("scene")) {
            EXPECT_EQ(r["scene"], e["scene"]);
        }
        if (e.value("translated", false)) {
            const auto left = untranslated(r, tablePath);
            EXPECT_TRUE(left.empty()) << "left in English: " << nlohmann::json(left).dump();
        }
    }
    fs::remove_all(dir);
}

}  // namespace scenario_chain
