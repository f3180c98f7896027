#include "content/sounds/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/synth.h"
#include "engine/core/log.h"

namespace {
using content::Sounds;
using content::synth::kRate;

struct Expected {
    const char* name;
    double seconds;
    bool loop;
};
const Expected kSounds[] = {
    {"horn", 1.5, false},
    {"brake", 1.8, false},
    {"crash", 1.6, false},
    {"door_open", 1.2, false},
    {"door_close", 1.0, false},
    {"engine_idle", 2.0, true},
    {"rolling", 1.6, true},
    {"station_ambience", 4.0, true},
    {"menu_music", 8.0, true},
    {"button_click", 0.06, false},
};

TEST(SoundsTest, EveryClipIsThereWithItsLengthAndSaneSamples) {
    EXPECT_EQ(Sounds::Names().size(), std::size(kSounds));
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        auto clip = Sounds::Get(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), kRate);
        EXPECT_EQ(clip->samples(), int(std::lround(e.seconds * kRate)));
        EXPECT_NEAR(clip->length(), e.seconds, 1e-4);
        EXPECT_EQ(Sounds::IsLoop(e.name), e.loop);
        // The length was known before the samples were made; they come out exactly that long.
        EXPECT_EQ(clip->data().size(), size_t(clip->samples()));
        EXPECT_TRUE(clip->made());
        float peak = 0;
        bool finite = true;
        for (float s : clip->data()) {
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f) << "audible";
    }
}

TEST(SoundsTest, OneShotsStartAndEndInSilence) {
    for (const Expected& e : kSounds) {
        if (e.loop) continue;
        SCOPED_TRACE(e.name);
        const auto& d = Sounds::Get(e.name)->data();
        EXPECT_LT(std::abs(d.front()), 1e-3f);
        EXPECT_LT(std::abs(d.back()), 1e-3f);
    }
}

TEST(SoundsTest, LoopsJoinWithoutAJump) {
    // Across the seam the wave should move no more than it does anywhere near it.
    const int window = kRate / 100;
    for (const Expected& e : kSounds) {
        if (!e.loop) continue;
        SCOPED_TRACE(e.name);
        const auto& d = Sounds::Get(e.name)->data();
        const int n = int(d.size());
        float nearby = 0;
        for (int i = 1; i < window; ++i) {
            nearby = std::max(nearby, std::abs(d[size_t(i)] - d[size_t(i - 1)]));
            nearby = std::max(nearby, std::abs(d[size_t(n - i)] - d[size_t(n - i - 1)]));
        }
        EXPECT_LE(std::abs(d.front() - d.back()), nearby);
    }
}

TEST(SoundsTest, ClipsAreMadeOnceAndFindableByName) {
    auto a = Sounds::Get("horn");
    EXPECT_EQ(Sounds::Get("horn"), a);
    Sounds::Register();
    EXPECT_EQ(engine::AudioClip::Find("horn"), a);
    EXPECT_EQ(engine::AudioClip::Find("menu_music"), Sounds::Get("menu_music"));

    std::vector<engine::LogLine> lines;
    engine::Debug::SetEchoToStderr(false);
    const int id = engine::Debug::AddListener([&](const engine::LogLine& l) { lines.push_back(l); });
    EXPECT_EQ(Sounds::Get("kazoo"), nullptr);
    engine::Debug::RemoveListener(id);
    engine::Debug::SetEchoToStderr(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
}

}  // namespace
