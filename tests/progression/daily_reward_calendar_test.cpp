// The seven-slot reward calendar over a run of app starts on set dates: one slot a day, back to
// the first after the seventh or after more than a day away, one claim per day into "totalcoins".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_clock.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/progression/daily_reward_new1.h"

namespace {

using engine::PlayerPrefs;

struct Start {
    std::string clock;
    bool claim;
    int slot;       // slot the calendar marks
    bool shown;     // the panel is up after the start
    int totalcoins;  // after the start (and its claim)
};

struct Case {
    const char* name;
    std::vector<Start> starts;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class RewardCalendar : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::World::Get().Reset();
        engine::Time::SetRealtimeFromFrames(true);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::DeviceClock::ClearStart();
        engine::Time::SetRealtimeFromFrames(false);
        PlayerPrefs::DeleteAll();
        engine::Debug::SetEchoToStderr(true);
    }
    // One app start: a fresh calendar panel, started, optionally claimed, run past its close.
    void open(const Start& s) {
        engine::World::Get().Reset();
        ASSERT_TRUE(engine::DeviceClock::SetStart(s.clock));
        engine::GameObject* panel = engine::GameObject::Create("Calendar");
        auto* cal = panel->AddComponent<game::DailyRewardNew1>();
        for (int i = 0; i < 7; ++i) {
            auto* img = engine::GameObject::Create("Slot" + std::to_string(i + 1), panel->transform())->AddComponent<engine::Image>();
            img->color.a = 0.3f;
            cal->daytex.emplace_back(img);
            cal->TodayPos.emplace_back(float(i * 100), 0, 0);
            cal->CheckPos.emplace_back(float(i * 100), -50, 0);
            cal->totalcoinsadded.push_back((i + 1) * 100);
        }
        cal->today = engine::GameObject::Create("Today", panel->transform());
        cal->checkMark = engine::GameObject::Create("Check", panel->transform());
        engine::World::Get().Frame(1.0 / 60);
        if (s.claim) {
            cal->ClaimBtn();
            cal->ClaimBtn();  // a second press of the same panel adds nothing
            for (int i = 0; i < 150; ++i) engine::World::Get().Frame(1.0 / 60);
            EXPECT_FALSE(panel->activeSelf()) << "the panel closes 2 s after the claim";
            EXPECT_EQ(cal->checkMark->transform()->localPosition().x, float((s.slot - 1) * 100));
        } else {
            EXPECT_EQ(panel->activeSelf(), s.shown);
        }
        EXPECT_EQ(game::DailyRewardNew1::totaldays, s.slot);
        EXPECT_EQ(cal->daytex[size_t(s.slot - 1)]->color.a, 1.0f);
        EXPECT_EQ(cal->today->transform()->localPosition().x, float((s.slot - 1) * 100));
        EXPECT_EQ(PlayerPrefs::GetInt("totalcoins"), s.totalcoins);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalMoney"), 0) << "the calendar keeps its own sum";
    }
};

TEST_P(RewardCalendar, Starts) {
    for (const Start& s : GetParam().starts) {
        SCOPED_TRACE(s.clock);
        open(s);
    }
}

const Case kCases[] = {
    {"OneSlotADay",
     {{"2026-12-01T10:00:00", true, 1, true, 100},
      {"2026-12-01T18:00:00", false, 1, false, 100},
      {"2026-12-02T10:30:00", true, 2, true, 300},
      {"2026-12-03T11:00:00", true, 3, true, 600}}},
    {"WrapsAfterTheSeventhSlot",
     {{"2026-12-01T08:00:00", true, 1, true, 100}, {"2026-12-02T08:00:00", true, 2, true, 300},
      {"2026-12-03T08:00:00", true, 3, true, 600}, {"2026-12-04T08:00:00", true, 4, true, 1000},
      {"2026-12-05T08:00:00", true, 5, true, 1500}, {"2026-12-06T08:00:00", true, 6, true, 2100},
      {"2026-12-07T08:00:00", true, 7, true, 2800}, {"2026-12-08T08:00:00", true, 1, true, 2900}}},
    {"BackToTheFirstSlotAfterDaysAway",
     {{"2026-12-01T09:00:00", true, 1, true, 100},
      {"2026-12-02T09:00:00", true, 2, true, 300},
      {"2026-12-05T09:00:00", false, 1, true, 300}}},
    {"UnclaimedDayStaysOpen",
     {{"2026-12-01T09:00:00", false, 1, true, 0}, {"2026-12-01T21:00:00", true, 1, true, 100}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RewardCalendar, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

}  // namespace
