// Driving levels played end to end: every scenario file in scenarios/ runs in the real binary,
// headless, and the report must meet the file's own "expect" list. A case is one file, so a new
// path through a level is new data, not new code.
//
// An expectation reads one value of the report by a dotted path and compares it:
//   {"at": "fields.EngineController.failTyepe", "eq": 1, "why": "..."}
//   {"at": "snapshots.moving.texts.SpeedText", "gt": 0}    (a label picks a snapshot; a text
//                                                            that holds a number compares as one)
//   {"at": "snapshots.b.fields.Timer.timeLeft", "same_as": "snapshots.a.fields.Timer.timeLeft"}
//   {"log": "SignalCrossed"}  /  {"no_log": "TurnRight"}   (a log line containing the text)
//   {"no_error_after": "restarted"}   (no error line logged from that snapshot on)
// "status" gives the expected exit status of the run (0 unless said).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/scenario_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<std::string> scenarioNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(SCENARIO_DIR))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Follows a dotted path; a non-numeric step into a list picks the element with that label.
const json* lookUp(const json& root, const std::string& path) {
    const json* at = &root;
    size_t pos = 0;
    while (pos <= path.size()) {
        const size_t dot = path.find('.', pos);
        const std::string step = path.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        if (at->is_object()) {
            auto it = at->find(step);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            const json* next = nullptr;
            if (!step.empty() && std::all_of(step.begin(), step.end(), ::isdigit)) {
                const size_t i = std::stoul(step);
                if (i < at->size()) next = &(*at)[i];
            } else {
                for (const json& e : *at)
                    if (e.is_object() && e.value("label", std::string()) == step) next = &e;
            }
            if (!next) return nullptr;
            at = next;
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    return at;
}

// A text holding a number compares with a number as that number.
json comparable(const json& value, const json& operand) {
    if (value.is_string() && operand.is_number()) {
        const std::string s = value.get<std::string>();
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (!s.empty() && end && *end == '\0') return d;
    }
    return value;
}

bool compare(const json& value, const std::string& op, const json& operand) {
    const json v = comparable(value, operand);
    if (op == "eq") return v.is_number() && operand.is_number() ? v.get<double>() == operand.get<double>() : v == operand;
    if (op == "ne") return v.is_number() && operand.is_number() ? v.get<double>() != operand.get<double>() : v != operand;
    if (!v.is_number() || !operand.is_number()) return false;
    const double a = v.get<double>(), b = operand.get<double>();
    if (op == "lt") return a < b;
    if (op == "le") return a <= b;
    if (op == "gt") return a > b;
    if (op == "ge") return a >= b;
    return false;
}

constexpr auto logHas = &app::scenario::test::LogHas;

class LevelScenario : public ::testing::TestWithParam<std::string> {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "railrun-level-scenario-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(LevelScenario, ReportMeetsTheFilesExpectations) {
    const fs::path file = fs::path(SCENARIO_DIR) / (GetParam() + ".json");
    std::ifstream in(file);
    const json scenario = json::parse(in, nullptr, false);
    ASSERT_FALSE(scenario.is_discarded()) << file;
    const json expect = scenario.value("expect", json::array());
    ASSERT_FALSE(expect.empty()) << file << " checks nothing";

    const fs::path report = dir / "report.json";
    const auto run = app::scenario::test::RunScenarioBinary(RAILRUN_BINARY, file, report, " 2>" + (dir / "stderr.txt").string());
    const int status = run.exitStatus();
    const json& r = run.report;
    ASSERT_FALSE(r.is_discarded()) << "no report; stderr in " << (dir / "stderr.txt");
    ASSERT_EQ(status, scenario.value("status", 0)) << "error: " << r["error"].dump();

    for (const json& e : expect) {
        const std::string why = e.value("why", e.dump());
        if (e.contains("log")) {
            EXPECT_TRUE(logHas(r, e["log"].get<std::string>())) << why;
            continue;
        }
        if (e.contains("no_log")) {
            EXPECT_FALSE(logHas(r, e["no_log"].get<std::string>())) << why;
            continue;
        }
        if (e.contains("no_error_after")) {
            const json* snap = lookUp(r, "snapshots." + e["no_error_after"].get<std::string>() + ".t");
            if (!snap || !snap->is_number()) {
                ADD_FAILURE() << why << ": no snapshot " << e["no_error_after"];
                continue;
            }
            for (const json& line : r.value("log", json::array()))
                if (line.value("error", false) && line.value("t", 0.0) >= snap->get<double>())
                    ADD_FAILURE() << why << ": error logged at " << line.value("t", 0.0) << ": " << line.value("text", "");
            continue;
        }
        ASSERT_TRUE(e.contains("at")) << "malformed expectation " << e.dump();
        const json* v = lookUp(r, e["at"].get<std::string>());
        if (!v) {
            ADD_FAILURE() << why << ": the report has no " << e["at"];
            continue;
        }
        bool any = false;
        if (e.contains("same_as")) {
            any = true;
            const json* other = lookUp(r, e["same_as"].get<std::string>());
            EXPECT_TRUE(other && *other == *v) << why << ": " << e["at"] << " is " << v->dump() << ", "
                                               << e["same_as"] << " is " << (other ? other->dump() : "missing");
        }
        for (const char* op : {"eq", "ne", "lt", "le", "gt", "ge"})
            if (e.contains(op)) {
                any = true;
                EXPECT_TRUE(compare(*v, op, e[op])) << why << ": " << e["at"] << " is " << v->dump();
            }
        EXPECT_TRUE(any) << "expectation without a comparison: " << e.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LevelScenario, ::testing::ValuesIn(scenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
