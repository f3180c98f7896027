// What every shipped level's layout must give a player who makes a mistake: a save point before
// each station to go back to, and a view of each junction while its points are to be set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/level/level_data.h"
#include "content/level/route.h"
#include "engine/physics/collider.h"
#include "content/trains/train_builder.h"
#include "content/trains/train_catalog.h"
#include "engine/core/world.h"

namespace {

constexpr int kLevels = 15;

float LongestTrain() {
    float longest = 0;
    for (int n = 1; n <= content::TrainCount(); ++n) longest = std::max(longest, content::TrainLength(n));
    return longest;
}

class LevelLayout : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(content::LoadLevel(GetParam(), data, why)) << why;
        ASSERT_TRUE(route.Build(data, why)) << why;
    }
    void TearDown() override { engine::World::Get().Reset(); }

    content::LevelData data;
    content::Route route;
};

// A train restarted at a save point stands with its rear there; it needs room to get going and
// brake to the stop board, and must not stand where stopping is itself a fault or a choice.
TEST_P(LevelLayout, EveryStationHasASavePointBeforeItToRestartFrom) {
    const float train = LongestTrain();
    for (const content::StationData& s : data.stations) {
        if (s.start || s.wrong || !s.where.siding.empty()) continue;
        SCOPED_TRACE("station " + s.name);
        float previousEnd = 0;
        for (const content::StationData& o : data.stations)
            if (o.where.siding.empty() && o.where.at < s.where.at) previousEnd = std::max(previousEnd, o.where.at + o.length);
        const float board = s.where.at + s.length - 4 - s.stopLength / 2;
        bool found = false;
        for (const content::SavePointData& p : data.savePoints)
            if (p.where.siding.empty() && p.where.at >= previousEnd && p.where.at + train + 150 <= board) found = true;
        EXPECT_TRUE(found) << "no save point between " << previousEnd << " m and " << board - train - 150 << " m";
    }
    for (const content::SavePointData& p : data.savePoints) {
        SCOPED_TRACE("save point at " + std::to_string(int(p.where.at)));
        const float rear = p.where.at, front = p.where.at + train;
        for (const content::StationData& o : data.stations) {
            if (o.wrong && o.where.siding.empty()) {
                EXPECT_TRUE(front < o.where.at || rear > o.where.at + o.length) << "a restarted train would stand in " << o.name;
            }
        }
        for (const content::Route::Junction& j : route.junctions())
            EXPECT_TRUE(front < j.at - j.triggerBefore || rear > j.at + 4) << "a restarted train (" << rear << " m to " << front << " m) would stand on the points of " << j.name << " at " << j.at << " m";
    }
}

// A trackside shot takes the cab and its points lever off the screen: never while a junction's
// choice is open (from its indicator to the switch).
TEST_P(LevelLayout, NoSpotCameraHidesAJunctionWhileItsPointsAreToBeSet) {
    for (const content::SpotCameraData& c : data.spotCameras) {
        if (!c.where.siding.empty()) continue;
        const float from = c.where.at, to = c.where.at + c.length + 6;
        for (const content::Route::Junction& j : route.junctions())
            EXPECT_TRUE(to < j.at - j.indicatorBefore || from > j.at + 4)
                << "the spot camera from " << from << " m covers the points of " << j.name << " at " << j.at << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
