// Sixty levels in one scenario run, in one process: the built-in driver completes level 3, the
// complete screen's Replay opens it again. What the run keeps (log lines, scenes, the game's own
// objects) must not grow with the number of levels, so the resident set after each level stays
// within 10 % of what it was after the first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/scenario/registry.h"
#include "engine/core/log.h"
#include "tests/app/scenario_fixture.h"

namespace {

std::vector<long>& residentKb() {
    static std::vector<long> kb;
    return kb;
}

long residentNowKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct SoakFixture : app::scenario::test::ScenarioFixture<SoakFixture> {
    static constexpr const char* kFolder = "railrun-soak";
    static constexpr const char* kHead =
        R"({"start": "Level3", "frame_dt": 0.2, "settings": {"hub": {"NextScene": ""}}, "steps": )";
    static void RegisterSteps() {
        using namespace app::scenario;
        RegisterBuiltins();
        RegisterUiSteps();
        RegisterSdkSteps();
        RegisterLevelReport();
        RegisterHubReport();
        app::autopilot::RegisterScenarioSupport();
        // The resident set now, kept for the test.
        RegisterStep("resident", [](app::scenario::Run&, const nlohmann::json&, std::string&) {
            residentKb().push_back(residentNowKb());
            return true;
        });
    }
};

TEST_F(SoakFixture, SixtyLevelsInOneProcessKeepTheResidentSetFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address checker keeps freed memory in quarantine; the resident set says nothing here";
#endif
    constexpr int kLevels = 60;
    const nlohmann::json level = nlohmann::json::parse(R"([
        {"autopilot": "on"},
        {"until": {"scene": "LevelComplete"}, "timeout": 1200},
        {"autopilot": "off"},
        {"until": {"active": "Replay"}, "timeout": 5},
        {"wait": 1.5},
        {"tap": "Replay"},
        {"until": {"scene": "Level3"}, "timeout": 30},
        {"resident": true}
    ])");
    nlohmann::json steps = nlohmann::json::array();
    for (int i = 0; i < kLevels; ++i)
        for (const auto& step : level) steps.push_back(step);

    residentKb().clear();
    engine::Debug::SetEchoToStderr(false);
    nlohmann::json report;
    const int status = run(steps.dump(), report);
    engine::Debug::SetEchoToStderr(true);
    ASSERT_EQ(status, 0) << (report.is_object() ? report["error"].dump() : "no report");
    ASSERT_EQ(residentKb().size(), size_t(kLevels));

    const long first = residentKb().front();
    const long most = *std::max_element(residentKb().begin(), residentKb().end());
    std::string figures;
    for (long kb : residentKb()) figures += std::to_string(kb / 1024) + " ";
    EXPECT_LE(most, first + first / 10) << "resident MB after each level: " << figures;
    RecordProperty("resident_kb_after_first_level", std::to_string(first));
    RecordProperty("resident_kb_most", std::to_string(most));

    // The report stays bounded too: the latest lines in full, the rest counted by text.
    EXPECT_LE(report["log"].size(), 5000u);
    EXPECT_GT(report["logDropped"].get<long>(), 0);
}

}  // namespace
