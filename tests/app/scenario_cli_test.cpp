// The scenario runner as tests and reviews use it: the real binary, a file, a report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string out;
};

class ScenarioCli : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "railrun-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }

    Result run(const std::string& args) {
        std::string cmd = std::string(RAILRUN_BINARY) + " " + args + " 2>" + (dir / "stderr.txt").string();
        Result r;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return r;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
        int st = pclose(pipe);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }

    std::string stderrText() {
        std::ifstream in(dir / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ScenarioCli, StoreSurvivesASecondRunWithTheSameDataFolder) {
    // In the start-up scene: the menu would pay the day's bonus into the balance.
    auto first = write("first.json", R"({"store": {"TotalMoney": 123}, "settings": {"hub": {"NextScene": ""}}, "steps": [{"frames": 3}]})");
    auto second = write("second.json", R"({"settings": {"hub": {"NextScene": ""}}, "steps": [{"frames": 3}]})");
    std::string data = (dir / "data").string();

    Result a = run("scenario " + first.string() + " --data-dir " + data);
    ASSERT_EQ(a.status, 0) << stderrText();
    auto ra = nlohmann::json::parse(a.out);
    EXPECT_EQ(ra["store"]["TotalMoney"], 123);
    EXPECT_EQ(ra["ok"], true);

    Result b = run("scenario " + second.string() + " --data-dir " + data);
    ASSERT_EQ(b.status, 0) << stderrText();
    EXPECT_EQ(nlohmann::json::parse(b.out)["store"]["TotalMoney"], 123);
    EXPECT_TRUE(fs::exists(dir / "data" / "railrun.log"));
}

TEST_F(ScenarioCli, EveryRunWithoutADataFolderStartsFresh) {
    auto first = write("first.json", R"({"store": {"TotalMoney": 5}, "steps": []})");
    auto second = write("second.json", R"({"steps": []})");
    ASSERT_EQ(run("scenario " + first.string()).status, 0);
    Result b = run("scenario " + second.string());
    ASSERT_EQ(b.status, 0);
    EXPECT_FALSE(nlohmann::json::parse(b.out)["store"].contains("TotalMoney"));
}

// The built-in driver never plays on the player's own saved game: without --data-dir it gets a
// folder of its own (removed afterwards); with one it plays there.
TEST_F(ScenarioCli, AutoplayWithoutADataFolderLeavesThePlayersGameAlone) {
    const fs::path home = dir / "home";
    const std::string env = "XDG_DATA_HOME=" + home.string() + " ";
    // The player's game: some coins saved by an ordinary run.
    auto seed = write("seed.json", R"({"store": {"TotalMoney": 70}, "settings": {"hub": {"NextScene": ""}}, "steps": [{"frames": 1}]})");
    std::string cmd = env + std::string(RAILRUN_BINARY) + " scenario " + seed.string() + " --data-dir " + (home / "railrun").string() +
                      " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto before = fs::last_write_time(home / "railrun" / "prefs.db");

    cmd = env + std::string(RAILRUN_BINARY) + " autoplay --level 1 --json 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    const int st = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
    const auto line = nlohmann::json::parse(out.substr(out.rfind('{')));
    EXPECT_EQ(line["coins_before"], 0) << "a fresh store, not the player's 70 coins";
    EXPECT_GT(line["coins_after"].get<int>(), 0);
    EXPECT_EQ(fs::last_write_time(home / "railrun" / "prefs.db"), before) << "the player's store was not written";
}

TEST_F(ScenarioCli, ReportHasEveryContractKeyAndStoreKinds) {
    auto f = write("kinds.json",
                   R"({"store": {"TotalMoney": 7, "PlayDate": "x", "StarsSaved": [3, 2], "Volume": 0.5},
                       "steps": [{"wait": 0.5}, {"snapshot": "after"}, {"key": "Escape"}, {"app": "pause"}, {"app": "resume"}]})");
    std::string out = (dir / "report.json").string();
    Result r = run("scenario " + f.string() + " --out " + out);
    ASSERT_EQ(r.status, 0) << stderrText();
    std::ifstream in(out);
    auto rep = nlohmann::json::parse(in);
    for (const char* key : {"ok", "time", "scene", "timeScale", "scenes", "fields", "texts", "store", "log", "toasts",
                            "native", "analytics", "ads", "requests", "opened", "snapshots", "error"})
        EXPECT_TRUE(rep.contains(key)) << key;
    EXPECT_EQ(rep["store"]["StarsSaved"], nlohmann::json::array({3, 2}));
    EXPECT_EQ(rep["store"]["PlayDate"], "x");
    EXPECT_FLOAT_EQ(rep["store"]["Volume"].get<float>(), 0.5f);
    ASSERT_EQ(rep["snapshots"].size(), 1u);
    EXPECT_EQ(rep["snapshots"][0]["label"], "after");
    EXPECT_GE(rep["time"].get<double>(), 0.5);
    EXPECT_EQ(rep["scenes"][0]["name"], "Startup");
}

struct FailureCase {
    const char* name;
    const char* file;
    int status;
    const char* reason;  // part of the one-line reason on standard error
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ScenarioFailures : public ScenarioCli, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScenarioFailures, ExitWithAClearReason) {
    const FailureCase& c = GetParam();
    auto f = write("case.json", c.file);
    Result r = run("scenario " + f.string());
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(stderrText().find(c.reason), std::string::npos) << stderrText();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioFailures,
    ::testing::Values(
        FailureCase{"unparsable", "{\"steps\": [", 2, "not valid JSON"},
        FailureCase{"not_object", "[1, 2]", 2, "must hold a JSON object"},
        FailureCase{"bad_clock", R"({"clock": "soon", "steps": []})", 2, "clock"},
        FailureCase{"missing_object", R"({"steps": [{"message": {"object": "Nobody", "name": "Hi"}}]})", 1,
                    "no active object named Nobody"},
        FailureCase{"unknown_step", R"({"steps": [{"teleport": 1}]})", 1, "has no known step"},
        FailureCase{"until_timeout", R"({"steps": [{"until": {"scene": "Nowhere"}, "timeout": 0.5}]})", 1,
                    "until timed out"},
        FailureCase{"unknown_start", R"({"start": "Atlantis", "steps": []})", 1, "start scene Atlantis"},
        FailureCase{"set_unknown_class", R"({"steps": [{"set": {"Nobody.x": 1}}]})", 1, "no live component"},
        FailureCase{"key_negative_hold", R"({"steps": [{"key": {"name": "W", "hold": -1}}]})", 1, "hold"},
        FailureCase{"key_without_name", R"({"steps": [{"key": {"down": true}}]})", 1, "key wants a key name"},
        FailureCase{"drag_from_missing_object", R"({"steps": [{"drag": {"from": "Nobody", "by": [0, 50]}}]})", 1,
                    "no active object named Nobody"},
        FailureCase{"drag_from_name_without_travel", R"({"steps": [{"drag": {"from": "Nobody", "to": [1, 2]}}]})", 1,
                    "drag wants"}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST_F(ScenarioCli, UntilConditionsCombine) {
    auto f = write("until.json", R"({"store": {"TotalMoney": 10},
        "steps": [{"until": {"all": [{"scene": "Startup"}, {"store": "TotalMoney", "ge": 10},
                                     {"any": [{"log": "started"}, {"active": "Nope"}]}]}, "timeout": 2}]})");
    Result r = run("scenario " + f.string());
    EXPECT_EQ(r.status, 0) << stderrText();
}

TEST_F(ScenarioCli, VersionAndHelp) {
    Result v = run("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("railrun "), std::string::npos);
    Result h = run("--help");
    EXPECT_EQ(h.status, 0);
    for (const char* mode : {"scenario", "autoplay", "shot", "--headless", "--data-dir", "--settings", "--set"})
        EXPECT_NE(h.out.find(mode), std::string::npos) << mode;
}

TEST_F(ScenarioCli, HeadlessRunStopsAfterItsSeconds) {
    Result r = run("--headless --seconds 1 --data-dir " + (dir / "d").string());
    EXPECT_EQ(r.status, 0) << stderrText();
    EXPECT_NE(stderrText().find("Ran 60 frames"), std::string::npos) << stderrText();
}

}  // namespace
