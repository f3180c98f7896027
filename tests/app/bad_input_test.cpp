// Bad input through the real binary: folders where files belong, values of the wrong kind,
// numbers out of range, documents nested past any sane depth, damaged text. Each ends with its
// documented exit status and a one-line reason, never a signal, and the player's store is the
// same afterwards; a run that writes a report writes it whatever bytes the store holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/settings.h"
#include "tests/app/binary_case.h"

namespace {

namespace fs = std::filesystem;
using app::test::ReadText;

// A run that stays in the start-up scene (the menu would pay the day's bonus into the store).
constexpr const char* kQuiet = R"({"settings": {"hub": {"NextScene": ""}}, "steps": [{"frames": 3}]})";
// A screen that reads the language table and writes nothing the seeded store lacks.
constexpr const char* kTexts = R"({"start": "LevelFail", "steps": [{"frames": 3}]})";

std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

struct BadInput {
    const char* name;
    // After the binary; {d} is the case's folder. --data-dir {d}/data is appended.
    std::string args;
    // Files written into {d} first: name and text; the text "/" makes a folder instead.
    std::vector<std::pair<std::string, std::string>> files;
    int status;
    const char* reason;  // on one line of standard error; null where the run has nothing to say
    // Alters {d}/content, a copy of the content folder the run reads instead of the shipped one.
    std::function<void(const fs::path& content)> content = {};
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

std::string replaceFolder(std::string text, const fs::path& dir) {
    for (std::size_t at; (at = text.find("{d}")) != std::string::npos;) text.replace(at, 3, dir.string());
    return text;
}

void replaceLevel1(const fs::path& content, const std::function<void(nlohmann::json&)>& change) {
    const fs::path file = content / "levels" / "level1.json";
    nlohmann::json level = nlohmann::json::parse(ReadText(file));
    change(level);
    std::ofstream(file) << level.dump();
}

void writeLanguageTable(const fs::path& content, const std::string& text) {
    std::ofstream(content / "text" / "MultiLanguageData.txt", std::ios::binary | std::ios::trunc) << text;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {
protected:
    fs::path dir;
    void SetUp() override {
        dir = app::test::MakeCaseFolder("railrun-bad-input");
        ASSERT_FALSE(dir.empty());
        fs::create_directories(dir / "data");
        app::test::SeedStore(dir / "data" / "prefs.db");
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(BadInputs, EndWithTheirStatusAndReasonAndLeaveTheStore) {
    const BadInput& c = GetParam();
    const nlohmann::json before = app::test::StoreContents(dir / "data" / "prefs.db");
    ASSERT_EQ(before.value("TotalMoney", 0), 4242);
    for (const auto& [name, text] : c.files) {
        if (text == "/") fs::create_directories(dir / name);
        else std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string command = std::string(RAILRUN_BINARY) + " " + replaceFolder(c.args, dir) + " --data-dir " +
                          (dir / "data").string();
    if (c.content) {
        fs::copy(engine::CheckoutContentFolder(), dir / "content", fs::copy_options::recursive);
        c.content(dir / "content");
        command = "RAILRUN_CONTENT_DIR=" + (dir / "content").string() + " " + command;
    }
    const app::test::CommandRun run = app::test::RunCommand(command, dir);

    EXPECT_EQ(run.status, c.status) << run.stderrText.substr(0, 4000);
    // The reason is one line: it appears whole between two line breaks.
    bool found = c.reason == nullptr;
    std::size_t start = 0;
    while (start < run.stderrText.size() && !found) {
        const std::size_t end = run.stderrText.find('\n', start);
        found = run.stderrText.substr(start, end - start).find(c.reason) != std::string::npos;
        start = end == std::string::npos ? run.stderrText.size() : end + 1;
    }
    EXPECT_TRUE(found) << "wanted a line with \"" << (c.reason ? c.reason : "") << "\" in:\n"
                       << run.stderrText.substr(0, 4000);
    EXPECT_EQ(run.stderrText.find("terminate called"), std::string::npos);

    EXPECT_EQ(app::test::MovedAside(dir / "data"), 0);
    const nlohmann::json after = app::test::StoreContents(dir / "data" / "prefs.db");
    EXPECT_TRUE(after == before) << engine::DumpJson(before) << "\nbecame\n" << engine::DumpJson(after);

    // Whatever the store or the language table holds, a run that gets going writes its report.
    if (c.args.find("--out") != std::string::npos && c.status != 2) {
        ASSERT_TRUE(fs::exists(dir / "report.json"));
        const nlohmann::json report = nlohmann::json::parse(ReadText(dir / "report.json"), nullptr, false);
        EXPECT_FALSE(report.is_discarded()) << "the report does not parse";
        if (report.is_object() && report.contains("store")) {
            EXPECT_TRUE(report["store"].value("PlayerName", "") == "Ra\xef\xbf\xbd\xef\xbf\xbdil")
                << engine::DumpJson(report["store"]);
        }
    }
}

const std::string kScenario = "scenario {d}/case.json --out {d}/report.json";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputs,
    ::testing::Values(
        // Files that cannot be used: exit 2 before anything runs.
        BadInput{"settings_file_is_a_folder", kScenario + " --settings {d}/folder", {{"case.json", kQuiet}, {"folder", "/"}},
                 2, "is a folder, not a file"},
        BadInput{"scenario_file_is_a_folder", "scenario {d}/folder --out {d}/report.json", {{"folder", "/"}}, 2,
                 "is a folder, not a file"},
        BadInput{"level_file_is_a_folder", "autoplay --level 1", {}, 2, "is a folder, not a file",
                 [](const fs::path& content) {
                     fs::remove(content / "levels" / "level1.json");
                     fs::create_directories(content / "levels" / "level1.json");
                 }},
        BadInput{"level_with_100k_checkpoints", "autoplay --level 1", {}, 2, "more than the 200 a level may have",
                 [](const fs::path& content) {
                     replaceLevel1(content, [](nlohmann::json& level) {
                         level["checkpoints"] = nlohmann::json::array();
                         for (int i = 0; i < 100000; ++i) level["checkpoints"].push_back({{"at", 300 + i % 1000}});
                     });
                 }},
        BadInput{"level_coordinates_out_of_range", "autoplay --level 1", {}, 2, "offset must be a list of 3 numbers",
                 [](const fs::path& content) {
                     replaceLevel1(content, [](nlohmann::json& level) {
                         level["spotCameras"] = {{{"at", 300}, {"offset", {0, 1e30, 0}}}};
                     });
                 }},
        BadInput{"online_is_text", kScenario, {{"case.json", R"({"online": "yes", "steps": []})"}}, 2,
                 "\"online\" must be true or false"},
        BadInput{"start_is_a_number", kScenario, {{"case.json", R"({"start": 3, "steps": []})"}}, 2,
                 "\"start\" must be \"boot\" or a scene name"},
        BadInput{"settings_deeper_than_sane", kScenario + " --set hub.x=" + nested(60000), {{"case.json", kQuiet}}, 2,
                 "nested deeper than 200 levels"},
        BadInput{"step_deeper_than_sane", kScenario,
                 {{"case.json", R"({"steps": [{"frames": )" + nested(100000) + "}]}"}}, 2, "nested deeper than 200 levels"},
        BadInput{"frame_step_zero", "--headless --seconds 1 --set headless.frameDt=0", {}, 2,
                 "headless.frameDt must be seconds above 0"},
        BadInput{"frame_step_negative", "--headless --seconds 1 --set headless.frameDt=-0.5", {}, 2,
                 "headless.frameDt must be seconds above 0"},
        BadInput{"scenario_frame_step_huge", kScenario, {{"case.json", R"({"frame_dt": 1e308, "steps": []})"}}, 2,
                 "\"frame_dt\" must be seconds above 0 and at most 1"},
        // Steps that cannot run: exit 1 naming the step.
        BadInput{"touch_x_is_text", kScenario,
                 {{"case.json", R"({"settings": {"hub": {"NextScene": ""}},
                    "steps": [{"touch": {"id": 0, "phase": "began", "x": "left", "y": 1}}]})"}},
                 1, "step 1 (touch): touch wants"},
        BadInput{"touch_id_is_text", kScenario,
                 {{"case.json", R"({"settings": {"hub": {"NextScene": ""}},
                    "steps": [{"touch": {"id": "one", "phase": "began", "x": 1, "y": 1}}]})"}},
                 1, "step 1 (touch): touch wants"},
        BadInput{"wait_beyond_a_day", kScenario,
                 {{"case.json", R"({"settings": {"hub": {"NextScene": ""}}, "steps": [{"wait": 1e308}]})"}}, 1,
                 "step 1 (wait): wait wants seconds from 0 to 86400"},
        BadInput{"frames_beyond_a_day", kScenario,
                 {{"case.json", R"({"settings": {"hub": {"NextScene": ""}}, "steps": [{"frames": 18446744073709551615}]})"}}, 1,
                 "step 1 (frames): frames wants a count from 0 to 5184000"},
        BadInput{"message_argument_beyond_int", kScenario,
                 {{"case.json", R"({"settings": {"hub": {"NextScene": ""}},
                    "steps": [{"message": {"object": "PluginManager", "name": "Start", "arg": 4294967296}}]})"}},
                 1, "beyond a whole number's range"},
        BadInput{"until_timeout_negative", kScenario,
                 {{"case.json", R"({"settings": {"hub": {"NextScene": ""}},
                    "steps": [{"until": {"scene": "Startup"}, "timeout": -1}]})"}},
                 1, "until's timeout wants seconds"},
        BadInput{"message_nobody_answers", kScenario,
                 {{"case.json", R"({"settings": {"hub": {"NextScene": ""}},
                    "steps": [{"message": {"object": "PluginManager", "name": "NoSuchOperation"}}]})"}},
                 1, "answers the message NoSuchOperation"},
        // Fallbacks: the run goes on, with one line saying what was ignored and what is used.
        BadInput{"endpoints_is_a_number", kScenario + " --set endpoints=5", {{"case.json", kQuiet}}, 0,
                 "endpoints is 5, not a group of settings"},
        BadInput{"language_table_header_only", kScenario, {{"case.json", kTexts}}, 0, "holds no texts",
                 [](const fs::path& content) { writeLanguageTable(content, "KEY\tENGLISH\tHINDI\n"); }},
        BadInput{"language_table_empty", kScenario, {{"case.json", kTexts}}, 0, "holds no language",
                 [](const fs::path& content) { writeLanguageTable(content, ""); }},
        BadInput{"language_table_not_utf8", kScenario, {{"case.json", kTexts}}, 0, nullptr,
                 [](const fs::path& content) {
                     std::string table = ReadText(content / "text" / "MultiLanguageData.txt");
                     for (std::size_t i = table.find('\n') + 1; i < table.size(); i += 5)
                         if (table[i] != '\n' && table[i] != '\t') table[i] = char(0xC3);
                     writeLanguageTable(content, table);
                 }}),
    [](const ::testing::TestParamInfo<BadInput>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The autopilot and the offscreen shot are review tools: without --data-dir they play on a
// folder of their own, never on the player's saved game (found in $XDG_DATA_HOME/railrun).
TEST(ReviewModes, LeaveThePlayersOwnStoreAlone) {
    const fs::path dir = app::test::MakeCaseFolder("railrun-review-modes");
    ASSERT_FALSE(dir.empty());
    const fs::path store = dir / "home" / "railrun" / "prefs.db";
    fs::create_directories(store.parent_path());
    app::test::SeedStore(store);
    const nlohmann::json before = app::test::StoreContents(store);
    const std::vector<std::string> modes = {"autoplay --level 1 --json",
                                            "shot --scene Menu --store TotalMoney=7 --out " + (dir / "menu.png").string()};
    for (const std::string& mode : modes) {
        SCOPED_TRACE(mode);
        const app::test::CommandRun run = app::test::RunCommand(
            "XDG_DATA_HOME=" + (dir / "home").string() + " " + RAILRUN_BINARY + " " + mode, dir);
        EXPECT_EQ(run.status, 0) << run.stderrText.substr(0, 2000);
        const nlohmann::json after = app::test::StoreContents(store);
        EXPECT_TRUE(after == before) << engine::DumpJson(after);
        if (mode.starts_with("autoplay")) {
            const nlohmann::json result = nlohmann::json::parse(ReadText(dir / "stdout.txt"), nullptr, false);
            EXPECT_EQ(result.value("coins_before", -1), 0) << "the driver saw the player's coins";
        }
    }
    fs::remove_all(dir);
}

}  // namespace
