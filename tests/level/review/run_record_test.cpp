// The run record: its room is fixed once a level starts (samples thin out instead of growing,
// events beyond the room are counted), the biggest losses come in the order the review names
// them, the words for them, the plot's shading, and the recorder in a built level following
// the drive without a heap allocation once warm.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

#include "content/level/level_builder.h"
#include "content/level/level_table.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/review/run_plot.h"
#include "game/level/review/run_record.h"
#include "game/level/review/run_recorder.h"
#include "game/level/review/run_words.h"
#include "tests/content/headless_level_runtime.h"

namespace {
// Counts allocations made through the replaced operators below, for the whole process. It is
// atomic because other threads may allocate as well; relaxed order is enough, since the number
// guards no other data.
std::atomic<long> g_allocations{0};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a request for zero bytes with null, which would look like running out of
    // memory, so at least one byte is asked for.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Same count as the throwing form, but failure is reported by returning null, as noexcept
// requires.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
// Every plain form is replaced, so that whatever allocates here frees with the matching call.
void* operator new[](std::size_t n) { return operator new(n); }
// The array forms pass through the single-object ones, so an array allocation is counted exactly
// once.
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
// The size can be ignored because free needs only the pointer. Deletes are not counted: the tests
// ask how often memory is taken, not how much is held.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using game::RunEvent;
using game::RunEventKind;
using game::RunRecord;

RunEvent Ev(RunEventKind kind, float at, int xp, float offset = 0, int station = -1) {
    RunEvent e;
    e.kind = kind;
    e.distance = at;
    e.xp = xp;
    // An event with 0 XP counts as ok. Station stops are made with 0 here, so whether they are a
    // loss has to come from their offset.
    e.ok = xp >= 0;
    e.offset = offset;
    e.station = station;
    return e;
}

TEST(RunRecord, ThinsItsSamplesOutInsteadOfGrowing) {
    RunRecord r;
    r.Begin(0.1f, 16, 16);
    // The room is read back instead of assumed to be 16, because a vector may reserve more than it
    // was asked for.
    const size_t room = r.samples.capacity();
    for (int i = 0; i < 200; ++i) r.AddSample({float(i) * 0.1f, float(i), 10, 50, 0.5f, false});
    EXPECT_EQ(r.samples.capacity(), room) << "no new room was taken";
    EXPECT_LE(r.samples.size(), room);
    // The comparison is strict, so three doublings (0.1 to 0.8) are not enough and a fourth to 1.6
    // is needed. The samples span 19.9 s: at 0.8 s apart that is about 25 of them, too many for a
    // room of 16, while at 1.6 s about 13 fit.
    EXPECT_GT(r.interval, 0.1f * 8) << "the interval doubled each time the room filled";
    EXPECT_EQ(r.samples.front().t, 0.0f) << "the start is kept";
    // Exact equality holds because the last sample's time was computed by the same float product.
    EXPECT_EQ(r.samples.back().t, 199 * 0.1f) << "and the latest";
    // Strictly rising times show that thinning neither reorders samples nor keeps the latest one
    // twice.
    for (size_t i = 1; i < r.samples.size(); ++i) EXPECT_LT(r.samples[i - 1].t, r.samples[i].t);
}

TEST(RunRecord, CountsTheEventsBeyondItsRoom) {
    RunRecord r;
    r.Begin(0.1f, 16, 16);
    const size_t room = r.events.capacity();
    // Five more than fit: the list stops at its room and the surplus appears only in
    // eventsDropped.
    for (size_t i = 0; i < room + 5; ++i) r.AddEvent(Ev(RunEventKind::Checkpoint, float(i), 5));
    EXPECT_EQ(r.events.size(), room);
    EXPECT_EQ(r.eventsDropped, 5u);
}

TEST(RunRecord, BiggestLossesPutXpFirstThenStopsByHowFarOff) {
    struct Case {
        const char* what;
        std::vector<RunEvent> events;
        std::vector<size_t> expected;  // event indices, biggest first
    };
    // Expected numbers are positions in the case's own event list. XP losses lead, so in the
    // second case -100 (2) comes before -8 (0), and the stop without XP (1) is last. In the third,
    // equal losses keep the order they were recorded in, and the second -8 is the fourth loss and
    // drops out. In the last, distance counts without its sign, so 11 m short beats 6 m past,
    // while 4.9 m is close enough to be no loss.
    const std::vector<Case> cases = {
        {"a clean run loses nothing",
         {Ev(RunEventKind::Checkpoint, 300, 5), Ev(RunEventKind::HornZone, 1100, 250),
          Ev(RunEventKind::StationStop, 560, 0, -2.0f, 0)},
         {}},
        {"horn, checkpoint, then a stop 8 m short",
         {Ev(RunEventKind::Checkpoint, 300, -8), Ev(RunEventKind::StationStop, 556, 0, -8.0f, 0),
          Ev(RunEventKind::HornZone, 1100, -100), Ev(RunEventKind::Checkpoint, 700, 5)},
         {2, 0, 1}},
        {"only three, the smallest left out",
         {Ev(RunEventKind::Checkpoint, 300, -8), Ev(RunEventKind::Signal, 1900, -100),
          Ev(RunEventKind::HornZone, 1100, -100), Ev(RunEventKind::Checkpoint, 700, -8)},
         {1, 2, 0}},
        {"a stop past the mark counts as one short does, the further first",
         {Ev(RunEventKind::StationStop, 570, 0, 6.0f, 0), Ev(RunEventKind::StationStop, 1330, 0, -11.0f, 1),
          Ev(RunEventKind::StationStop, 2300, 0, 4.9f, 2)},
         {1, 0}},
    };
    for (const Case& c : cases) {
        RunRecord r;
        r.Begin(0.1f, 16, 16);
        for (const RunEvent& e : c.events) r.AddEvent(e);
        std::vector<size_t> got;
        for (const game::RunLoss& l : r.BiggestLosses(3)) got.push_back(l.event);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(RunRecord, SaysEachLossInWords) {
    RunRecord r;
    r.Begin(0.1f, 16, 16);
    // The events' station number 0 indexes this list, which is where the name in the stop
    // sentences comes from.
    r.stations = {{"Hollow Oak", 564}};
    // Built apart from the others because Ev takes no speed or limit, and the checkpoint sentence
    // quotes both.
    RunEvent cp = Ev(RunEventKind::Checkpoint, 299.7f, -8);
    cp.speed = 80;
    cp.limit = 70;
    r.AddEvent(Ev(RunEventKind::HornZone, 1234, -100));
    r.AddEvent(cp);
    r.AddEvent(Ev(RunEventKind::Signal, 1900, -100));
    r.AddEvent(Ev(RunEventKind::StationStop, 556, 0, -8.2f, 0));
    r.AddEvent(Ev(RunEventKind::StationStop, 570, 0, 6.4f, 0));
    // Distances are rounded for reading: 299.7 becomes 300 m, 1234 becomes 1.2 km and 8.2 becomes
    // 8 m. The sign of a stop's offset picks the wording, negative for short and positive for
    // past.
    const std::vector<std::string> expected = {
        "Horn zone at 1.2 km: silent, -100 XP", "Checkpoint at 300 m: 80 in a 70 limit, -8 XP",
        "Red signal at 1.9 km: crossed, -100 XP", "Hollow Oak: stopped 8 m short of the mark",
        "Hollow Oak: stopped 6 m past the mark"};
    const auto words = game::EnglishWords();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(game::RunLossText(r, {i, r.events[i].xp, 0}, words), expected[i]);
}

// The unit has to be chosen after rounding: 999.7 m rounds to 1000 and must read 1.0 km, not 1000
// m, while 849.6 stays in metres as 850 m.
TEST(RunRecord, SaysDistancesInMetresThenKilometres) {
    struct Case {
        float metres;
        int decimals;
        const char* text;
    } const cases[] = {{0, 1, "0 m"}, {849.6f, 1, "850 m"}, {999.7f, 1, "1.0 km"}, {1100.4f, 1, "1.1 km"},
                       {1250, 2, "1.25 km"}, {7000, 1, "7.0 km"}};
    for (const Case& c : cases) EXPECT_EQ(game::RunDistanceText(c.metres, game::EnglishWords(), c.decimals), c.text) << c.metres;
}

TEST(RunPlot, ShadesOnlyWhereTheSpeedIsOverTheLimit) {
    RunRecord r;
    r.Begin(0.1f, 64, 16);
    r.lineLength = 1000;
    // 40 under a limit of 50 up to 400 m, 70 over it from 400 to 600 m, 40 again after.
    for (int d = 0; d <= 1000; d += 20) r.AddSample({float(d), float(d), d > 400 && d < 600 ? 70.0f : 40.0f, 50, 1, false});
    // The scale maps distance and speed to pixels of a 600 by 200 picture. The drawing and the
    // probe below share it, so both mean the same spot.
    const game::RunPlotScale s = game::RunPlotScaleFor(r, 600, 200);
    engine::Texture t;
    game::DrawRunPlot(r, s, t);
    ASSERT_EQ(t.width, 600);
    // Reads one pixel at four bytes each, row after row. The test is for a clearly reddish colour,
    // with red above 90 and more than 40 ahead of green and blue, so the exact shade can change
    // without breaking it.
    auto red = [&](float distance, float speed) {
        const int x = int(s.X(distance)), y = int(s.Y(speed));
        const std::uint8_t* p = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
        return p[0] > 90 && p[0] > p[1] + 40 && p[0] > p[2] + 40;
    };
    EXPECT_TRUE(red(500, 60)) << "between the limit and the speed, over the limit";
    EXPECT_FALSE(red(500, 30)) << "under the limit line";
    // At 200 m the speed is 40 and the limit 50, so 45 lies between the two lines, yet nothing may
    // be shaded because the limit is the upper one.
    EXPECT_FALSE(red(200, 45)) << "where the speed kept the limit";
    EXPECT_FALSE(red(800, 45));
}

class RecorderInLevel : public ::testing::Test {
protected:
    content::test::HeadlessLevelRuntime runtime{"railrun-run-record"};
    // A fatal failure in SetUp makes the framework skip the test body, so the test never runs
    // against a runtime that did not start.
    void SetUp() override { ASSERT_TRUE(runtime.Start()); }
    void TearDown() override { runtime.Stop(); }
};

TEST_F(RecorderInLevel, FollowsTheTrainAndAllocatesNothingOnceWarm) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::LevelSceneName(3)));
    // Two seconds of frames let the level start and the recorder take its first samples, so that
    // one-time allocations are over before counting begins.
    for (int i = 0; i < 120; ++i) engine::World::Get().Frame(1.0 / 60);
    game::RunRecorder* rec = game::RunRecorder::Live();
    ASSERT_TRUE(rec);
    // The train waits at the start platform (Riverside, 10 m on, 110 m long) with its front near
    // the platform's far end.
    EXPECT_NEAR(rec->distance, 114, 4);
    EXPECT_EQ(game::LastRunRecord().level, 3);
    ASSERT_FALSE(game::LastRunRecord().stations.empty());
    EXPECT_EQ(game::LastRunRecord().stations[0].name, "Hollow Oak");

    // Between frames the recorder's step runs again with the hooks the line calls: nothing of
    // it may reach the heap.
    long allocations = 0;
    // Taken before the loop because the recorder keeps sampling during it; the last check looks at
    // the growth only.
    const size_t before = game::LastRunRecord().samples.size();
    for (int i = 0; i < 600; ++i) {
        engine::World::Get().Frame(1.0 / 60);
        // Only the recorder's own calls sit between the two readings. The frame above is left out
        // because the rest of the engine may allocate during it.
        const long start = g_allocations.load();
        rec->FixedUpdate();
        // True for i = 0, 100 and so on to 500, so each hook runs six times and storing events is
        // covered as well as sampling.
        if (i % 100 == 0) {
            game::RunRecorder::Checkpoint(48, 50, 5);
            game::RunRecorder::HornZone(false, -100);
        }
        allocations += g_allocations.load() - start;
    }
    EXPECT_EQ(allocations, 0);
    // 600 frames at 1/60 s are ten seconds, about 100 samples at that rate; asking for more than
    // 90 leaves some slack at the ends.
    EXPECT_GT(game::LastRunRecord().samples.size(), before + 90) << "ten samples a second";
}

}  // namespace
