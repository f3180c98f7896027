// What the stop guide tells a driver at each place along a platform: the cases a player meets,
// including the two that used to pass in silence (halted short of the board, halted past it).
#include <gtest/gtest.h>

#include "game/level/stations/stop_guide.h"

namespace game::test {
namespace {

using Say = StopGuide::Say;

TEST(StopGuide, SaysWhatTheFrontsPlaceAndSpeedCallFor) {
    StopGuide::Stop stop;
    stop.half = 12;
    stop.platformStart = -94;
    stop.platformEnd = 16;
    struct Case {
        float along, speed;
        Say say;
        const char* why;
    };
    for (const Case& c : {
             Case{-300, 40, Say::Distance, "on the way in"},
             Case{-150, 0, Say::Distance, "stopped before the platform: still a way to go"},
             Case{-60, 0, Say::MoveUp, "stopped under the canopy, short of the board"},
             Case{-60, 20, Say::Distance, "rolling along the platform"},
             Case{-12, 8, Say::Here, "the stopping area's near end"},
             Case{0, 0, Say::Here, "at the board"},
             Case{12, 30, Say::Here, "its far end"},
             Case{14, 30, Say::Nothing, "past the area, still moving: nothing to do but brake"},
             Case{14, 0, Say::Missed, "halted past the board: the stop cannot count any more"},
             Case{16.5f, 30, Say::Missed, "off the platform's end"},
         })
        EXPECT_EQ(StopGuide::SayFor(stop, c.along, c.speed), c.say) << c.why;
}

TEST(StopGuide, RoundsTheDistanceToWholeMetresNearAndTensFarOff) {
    EXPECT_EQ(StopGuide::RoundedDistance(40.4f), 40);
    EXPECT_EQ(StopGuide::RoundedDistance(99.4f), 99);
    EXPECT_EQ(StopGuide::RoundedDistance(304.0f), 300);
    EXPECT_EQ(StopGuide::RoundedDistance(-3.0f), 0);
}

}  // namespace
}  // namespace game::test
