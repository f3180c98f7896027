// Every scenario file beside this test, run through the real binary. A file is a scenario plus
// what its report must show; its "cases" (if any) each add store values, steps and expectations
// to the shared part, so one file holds a table of cases:
//
//   "expect":        {"/json/pointer/into/report": value, ...}
//   "expect_absent": ["/pointer", ...]
//   "expect_log":    ["text a log line contains", ...]
//   "expect_no_log": ["text no log line contains", ...]
// A case may also set its own "clock" and add "settings".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/scenario_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Case {
    std::string name;  // file stem, then the case's name
    json scenario;
    json expect = json::object();
    json absent = json::array();
    json log = json::array();
    json noLog = json::array();
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The list or object under `key`, or an empty one.
const json& part(const json& from, const char* key, const json& empty) {
    auto it = from.find(key);
    return it == from.end() ? empty : *it;
}

void addExpectations(Case& c, const json& from) {
    static const json noObject = json::object(), noList = json::array();
    for (auto it = part(from, "expect", noObject).begin(); it != part(from, "expect", noObject).end(); ++it)
        c.expect[it.key()] = it.value();
    for (const json& v : part(from, "expect_absent", noList)) c.absent.push_back(v);
    for (const json& v : part(from, "expect_log", noList)) c.log.push_back(v);
    for (const json& v : part(from, "expect_no_log", noList)) c.noLog.push_back(v);
}

std::vector<Case> loadCases() {
    std::vector<Case> out;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(SCENARIO_DIR))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f);
        json file = json::parse(in, nullptr, false);
        if (file.is_discarded()) {
            out.push_back({f.stem().string() + "_unreadable", json()});
            continue;
        }
        json base = file;
        for (const char* k : {"cases", "expect", "expect_absent", "expect_log", "expect_no_log", "about"}) base.erase(k);
        static const json noObject = json::object(), noList = json::array(), oneCase = json::array({json::object()});
        const json& cases = part(file, "cases", oneCase);
        for (const json& k : cases) {
            Case c;
            c.name = f.stem().string() + (k.contains("name") ? "_" + k["name"].get<std::string>() : "");
            c.scenario = base;
            const json& store = part(k, "store", noObject);
            for (auto it = store.begin(); it != store.end(); ++it) c.scenario["store"][it.key()] = it.value();
            if (k.contains("start")) c.scenario["start"] = k["start"];
            if (k.contains("clock")) c.scenario["clock"] = k["clock"];
            const json& settings = part(k, "settings", noObject);
            for (auto it = settings.begin(); it != settings.end(); ++it) c.scenario["settings"][it.key()] = it.value();
            json steps = part(base, "steps", noList);
            for (const json& s : part(k, "steps", noList)) steps.push_back(s);
            c.scenario["steps"] = steps;
            addExpectations(c, file);
            addExpectations(c, k);
            out.push_back(std::move(c));
        }
    }
    return out;
}

std::string safeName(std::string s) {
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

class ScreenScenario : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenScenario, ReportShowsWhatTheCaseExpects) {
    const Case& c = GetParam();
    ASSERT_FALSE(c.scenario.is_null()) << "the scenario file does not parse";
    const fs::path dir = fs::temp_directory_path() / ("railrun-screens-" + safeName(c.name) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "scenario.json", report = dir / "report.json";
    std::ofstream(file) << c.scenario.dump(2);
    const auto run =
        app::scenario::test::RunScenarioBinary(RAILRUN_BINARY, file, report, " >" + (dir / "out.txt").string() + " 2>&1");
    const int status = run.status;
    const json& rep = run.report;
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_FALSE(rep.is_discarded()) << "no report; exit status " << status;
    EXPECT_EQ(rep.value("ok", false), true) << rep.value("error", json()).dump();

    for (auto& [pointer, want] : c.expect.items()) {
        const json::json_pointer p(pointer);
        ASSERT_TRUE(rep.contains(p)) << pointer << " is not in the report";
        EXPECT_EQ(rep[p], want) << pointer;
    }
    for (const json& pointer : c.absent)
        EXPECT_FALSE(rep.contains(json::json_pointer(pointer.get<std::string>()))) << pointer << " should be absent";
    auto logged = [&](const std::string& text) { return app::scenario::test::LogHas(rep, text); };
    for (const json& t : c.log) EXPECT_TRUE(logged(t.get<std::string>())) << "no log line with: " << t;
    for (const json& t : c.noLog) EXPECT_FALSE(logged(t.get<std::string>())) << "a log line has: " << t;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenScenario, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return safeName(info.param.name); });

}  // namespace
