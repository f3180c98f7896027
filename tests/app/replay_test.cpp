// Recorded runs played again through the game binary: an autopilot run and a run a scenario
// drove with taps and keys each come out with the same result line, the data folder keeps the
// latest runs and each level's best, and a file that is not a usable replay is refused with
// its reason and status 2, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/replay/replay_file.h"
#include "binary_case.h"

namespace {

namespace fs = std::filesystem;
using app::test::CommandRun;
using app::test::ReadText;
using app::test::RunCommand;

// Gives each test a folder of its own, which holds the game's data folder, the captured output and
// the files the test makes. The suites below add their parameter to it.
class Replays : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process id keeps test processes running side by side apart. A parameterised test's
        // name has a slash in it, such as ComesOutWithTheSameResultLine/0, so the folder may be
        // nested.
        dir = fs::temp_directory_path() /
              ("railrun-replay-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path data() const { return dir / "data"; }
    // The replay files whose names start with `prefix`, sorted by path. A replays folder that does
    // not exist gives an empty list instead of an exception, so callers check the size before
    // taking front().
    std::vector<fs::path> kept(const std::string& prefix) const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data() / "replays", ec))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The run's result line (standard output), parsed; null when there is none.
    nlohmann::json line() const {
        // Exceptions are off: text that does not parse gives a discarded value, for which
        // is_object() is false. Tests assert is_object() before they rely on the fields.
        return nlohmann::json::parse(ReadText(dir / "stdout.txt"), nullptr, false);
    }
    // Its output replaces the stdout.txt of the command before, so a test that needs the earlier
    // result has to call line() first.
    CommandRun replay(const fs::path& file) const {
        return RunCommand(std::string(RAILRUN_BINARY) + " replay " + file.string() + " --json", dir);
    }
};

// The time a run took on the real clock differs from run to run, so it is dropped before two
// result lines are compared. The check for an object matters because erasing a key from any other
// kind of value throws.
nlohmann::json withoutWallTime(nlohmann::json j) {
    if (j.is_object()) j.erase("wall_seconds");
    return j;
}

// The parameter is the level the autopilot drives.
class AutopilotReplay : public Replays, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotReplay, ComesOutWithTheSameResultLine) {
    const int level = GetParam();
    const CommandRun drive = RunCommand(std::string(RAILRUN_BINARY) + " autoplay --level " + std::to_string(level) +
                                            " --json --data-dir " + data().string(),
                                        dir);
    const nlohmann::json driven = line();
    ASSERT_TRUE(driven.is_object()) << drive.stderrText;
    const auto runs = kept("run-");
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(fs::exists(data() / "replays" / ("best-level" + std::to_string(level) + ".replay")));

    const CommandRun again = replay(runs.front());
    // Compared with the drive's own status, not with 0: however the drive ended, the replay has to
    // end the same way.
    EXPECT_EQ(again.status, drive.status) << again.stderrText;
    EXPECT_EQ(withoutWallTime(line()), withoutWallTime(driven)) << again.stderrText;
    EXPECT_EQ(again.stderrText.find("came out differently"), std::string::npos) << again.stderrText;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotReplay, ::testing::Values(1, 3));

// Straight into the level, and into it from the map after a while at an uneven frame step (the
// level then opens part-way between two physics steps, at a clock far from zero).
class ScenarioReplay : public Replays, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScenarioReplay, RunDrivenWithTapsAndKeysComesOutTheSame) {
    // The parameter is the scenario's file name without its extension.
    const fs::path scenario = fs::path(RAILRUN_SOURCE_DIR) / "tests/app/scenarios" / (std::string(GetParam()) + ".json");
    const CommandRun drive = RunCommand(std::string(RAILRUN_BINARY) + " scenario " + scenario.string() +
                                            " --data-dir " + data().string() + " --out " + (dir / "report.json").string(),
                                        dir);
    ASSERT_EQ(drive.status, 0) << drive.stderrText;
    const nlohmann::json report = nlohmann::json::parse(ReadText(dir / "report.json"), nullptr, false);
    // The later comparison expects a completed level, so a scenario that stopped on another screen
    // fails here first.
    ASSERT_EQ(report.value("scene", ""), "LevelComplete");
    const auto runs = kept("run-");
    ASSERT_EQ(runs.size(), 1u);

    const CommandRun again = replay(runs.front());
    EXPECT_EQ(again.status, 0) << again.stderrText;  // 3 when it went differently from the record
    const nlohmann::json r = line();
    ASSERT_TRUE(r.is_object()) << again.stderrText;
    // The scenario's outcome is taken from its report, not from a result line, so the replay's
    // line is matched value by value with the controller's fields and the store as the scenario
    // left them.
    const nlohmann::json& gm = report["fields"]["EngineController"];
    EXPECT_EQ(r["result"], "complete");
    EXPECT_EQ(r["xp"], gm["TotalXP"]);
    EXPECT_EQ(r["stars"], gm["LevelStars"]);
    EXPECT_EQ(r["stations"], gm["StationsReached"]);
    EXPECT_EQ(r["coins_after"], report["store"]["TotalMoney"]);
    EXPECT_EQ(again.stderrText.find("came out differently"), std::string::npos) << again.stderrText;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioReplay, ::testing::Values("replay_keys_and_taps", "replay_from_the_map"));

TEST_F(Replays, TheFolderKeepsTheLatestRunsAndTheBestOfTheLevel) {
    // Three runs against a limit of two: one run file has to go, while the best of the level is
    // kept beside them and does not count towards the limit.
    for (int i = 0; i < 3; ++i) {
        const CommandRun run = RunCommand(std::string(RAILRUN_BINARY) + " autoplay --level 1 --json --data-dir " +
                                              data().string() + " --set replay.keepRuns=2",
                                          dir);
        ASSERT_EQ(run.status, 0) << run.stderrText;
    }
    EXPECT_EQ(kept("run-").size(), 2u);
    ASSERT_EQ(kept("best-").size(), 1u);
    // The best of equal runs stays the first one kept: a later run replaces it only when better.
    app::replay::Recording best;
    std::string why;
    // Reading the file back with the game's own reader shows that the kept best is a whole,
    // playable replay and not just a file with the right name.
    ASSERT_TRUE(app::replay::ReadFile(kept("best-").front().string(), RAILRUN_VERSION, best, why)) << why;
    EXPECT_EQ(best.level, 1);
    EXPECT_EQ(best.source, "autopilot");
}

// ---- files that are not a replay this game can play ----

struct Refusal {
    // Names both the test and the file it makes, so it has to be unique and hold only letters,
    // digits and underscores, as test names require.
    const char* name;
    // Makes the file from a good replay's bytes (empty: the path is left as `make` leaves it).
    std::function<void(const fs::path& file, const std::string& good)> make;
    // Looked for as a part of standard error, so it may be just the start of a message, as in the
    // format case, which stops after the number.
    const char* reason;
};

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A good replay changed in one decoded field and written again whole (a valid checksum).
std::function<void(const fs::path&, const std::string&)> reencoded(std::function<void(app::replay::Recording&)> change) {
    // `change` is captured by value because the returned function is stored in the table and
    // called long after reencoded has returned.
    return [change](const fs::path& p, const std::string& good) {
        app::replay::Recording r;
        std::string why;
        // A failed assertion leaves only this lambda: no file is written, and the test goes on to
        // replay a path that does not exist.
        ASSERT_TRUE(app::replay::Decode(good, RAILRUN_VERSION, r, why)) << why;
        change(r);
        // Encoding afresh makes the file sound as a whole, so the refusal has to come from the
        // changed field and not from the checksum.
        write(p, app::replay::Encode(r));
    };
}

// Two kinds of case: some write or damage raw bytes, so the file itself is unusable, and the
// reencoded ones are well-formed files whose contents make no sense to this game. The header_only
// case keeps 9 bytes, which is the 8-byte mark and the first byte after it.
const Refusal kRefusals[] = {
    {"empty", [](const fs::path& p, const std::string&) { write(p, ""); }, "not a replay file (it is empty)"},
    {"foreign", [](const fs::path& p, const std::string&) { write(p, "{\"level\": 1, \"steps\": []}\n"); },
     "not a replay file"},
    {"folder", [](const fs::path& p, const std::string&) { fs::create_directories(p); }, "not a file"},
    {"missing", [](const fs::path&, const std::string&) {}, "no such file"},
    {"cut_short", [](const fs::path& p, const std::string& good) { write(p, good.substr(0, good.size() / 2)); },
     "cut short"},
    {"header_only", [](const fs::path& p, const std::string& good) { write(p, good.substr(0, 9)); }, "cut short"},
    {"flipped_byte",
     [](const fs::path& p, const std::string& good) {
         std::string b = good;
         // Flipping one bit is sure to change the byte, and the length stays the same, so the file
         // is damaged without being cut short.
         b[b.size() / 2] = char(b[b.size() / 2] ^ 0x40);
         write(p, b);
     },
     "damaged: its contents do not match their checksum"},
    {"trailing_bytes", [](const fs::path& p, const std::string& good) { write(p, good + "xyz"); },
     "damaged: 3 bytes follow its end"},
    {"other_format",
     [](const fs::path& p, const std::string& good) {
         std::string b = good;
         b[8] = 9;  // the format number follows the 8-byte mark
         write(p, b);
     },
     "a replay of another format (9"},
    {"older_version", reencoded([](app::replay::Recording& r) { r.gameVersion = "0.0.1"; }),
     "recorded by game version 0.0.1; this is version " RAILRUN_VERSION},
    {"unknown_level", reencoded([](app::replay::Recording& r) { r.level = 999; }),
     "a run of level 999, which this game does not have"},
    {"level_out_of_range", reencoded([](app::replay::Recording& r) { r.level = 5000; }), "it names level 5000"},
    {"store_not_json", reencoded([](app::replay::Recording& r) { r.store = "[1, 2"; }),
     "its store is not a JSON object"},
    {"no_frames", reencoded([](app::replay::Recording& r) { r.frames.clear(); r.events.clear(); r.screens.clear(); }),
     "it holds no frames"},
    {"event_after_the_end",
     reencoded([](app::replay::Recording& r) {
         // Frames are counted by the list's size, so with 100 frames the event lands on 105, well
         // past the end. The event itself is an ordinary key press, which leaves its place as the
         // one thing to refuse.
         engine::InputEvent e;
         e.kind = engine::InputEvent::Key;
         e.key = "W";
         r.events.push_back({std::uint32_t(r.frames.size() + 5), e});
     }),
     "an input event in it comes after its last frame"},
    {"throttle_beyond_full",
     reencoded([](app::replay::Recording& r) { r.controls.push_back({r.controls.empty() ? 0 : r.controls.back().step + 1, 7.0f}); }),
     "a control setting in it is out of range"},
};

class RefusedReplay : public Replays, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedReplay, IsRefusedWithItsReasonOnOneLine) {
    const Refusal& c = GetParam();
    // Each case records its own good replay first, and the bytes of that run are what `make`
    // starts from.
    ASSERT_EQ(RunCommand(std::string(RAILRUN_BINARY) + " autoplay --level 1 --data-dir " + data().string(), dir).status, 0);
    const auto runs = kept("run-");
    ASSERT_EQ(runs.size(), 1u);
    const std::string good = ReadText(runs.front());
    const fs::path file = dir / (std::string(c.name) + ".replay");
    // This may leave a folder at the path, or nothing, so the test does not check that a file is
    // there.
    c.make(file, good);
    const CommandRun run = replay(file);
    EXPECT_EQ(run.status, 2) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("railrun replay: "), std::string::npos) << run.stderrText;
    // Exactly one line break: the reason is the whole of the message, with no further log lines
    // around it.
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    // The replay's output has replaced the autopilot's in this file, so an empty file means that
    // the refused replay printed no result line, even with --json.
    EXPECT_TRUE(ReadText(dir / "stdout.txt").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedReplay, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
