#include "engine/time/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FramePacer;
using ms = std::chrono::duration<double, std::milli>;

// Frames that take `work` milliseconds each, paced: the waits the pacer asks for.
std::vector<double> waits(double cap, const std::vector<double>& work) {
    FramePacer p;
    p.SetCap(cap);
    FramePacer::Clock::time_point t{};
    std::vector<double> out;
    for (double w : work) {
        t += std::chrono::duration_cast<FramePacer::Clock::duration>(ms(w));
        const auto wait = p.WaitAfterFrame(t);
        out.push_back(ms(wait).count());
        t += wait;
    }
    return out;
}

TEST(FramePacer, WaitsOutTheRestOfEachFrameAtTheCap) {
    struct Case {
        const char* what;
        double cap;
        std::vector<double> work, expected;
    };
    const Case cases[] = {
        // The first frame sets the clock; quick frames then wait out the rest of their 10 ms.
        {"quick frames (an idle menu without vsync)", 100, {1, 1, 1, 1}, {10, 9, 9, 9}},
        {"frames longer than the period never wait", 100, {1, 15, 15}, {10, 0, 0}},
        // One slow frame is made up by the next quick one, but no more than one frame's worth.
        {"a late frame is made up once", 100, {1, 12, 2}, {10, 0, 6}},
        {"far behind: start afresh, no rush", 100, {1, 50, 2, 2}, {10, 0, 8, 8}},
        {"no cap: never waits", 0, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = waits(c.cap, c.work);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-3) << c.what << ", frame " << i;
    }
}

TEST(FramePacer, TheLowestKnownRateCaps) {
    EXPECT_EQ(FramePacer::EffectiveCap(60, -1, 0), 60);      // the setting alone
    EXPECT_EQ(FramePacer::EffectiveCap(60, 30, 0), 30);      // the game asked for less
    EXPECT_EQ(FramePacer::EffectiveCap(144, -1, 75), 75);    // never faster than the display
    EXPECT_EQ(FramePacer::EffectiveCap(0, -1, 0), 0);        // switched off, nothing else known
    EXPECT_EQ(FramePacer::EffectiveCap(0, -1, 60), 60);      // the display still caps
}

}  // namespace
