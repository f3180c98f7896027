#include "app/replay/recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autoplay.h"
#include "content/level/level_builder.h"
#include "contract/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/json_text.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"

namespace app::replay {
namespace {

namespace fs = std::filesystem;

// The moment after which a run's result is read: the result screen has paid out by then.
constexpr double kPayOutSeconds = 2.0;

struct RecorderState {
    bool installed = false;
    bool saving = true;
    // The frame clock and the store as the last frame left them: a level opening in the next
    // frame starts from there.
    engine::Time::ClockState clockBefore;
    std::string storeBefore = "{}";
    engine::InputHeld heldBefore;

    bool recording = false;
    Recording rec;
    std::uint32_t frame = 0;  // of the run
    std::uint32_t step = 0;   // physics steps of the run
    bool haveControls = false;
    ControlsAt lastControls;
    int coinsBefore = 0;
    double gameStart = 0, gameSeconds = 0, wallSeconds = 0;
    std::chrono::steady_clock::time_point wallStart;
    std::string outcome;
    double sinceOutcome = 0;

    std::optional<Recording> last;
};

RecorderState& recorderState() {
    static RecorderState s;
    return s;
}

int levelOf(const std::string& scene) {
    if (!content::IsLevelSceneName(scene)) return 0;
    for (int n = 1; n <= 1000; ++n)
        if (content::LevelSceneName(n) == scene) return n;
    return 0;
}

std::string stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d-%03ld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

// Written beside its final name and renamed over it, so a reader never sees half a file.
bool writeFile(const fs::path& path, const std::string& bytes) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

void keepLatest(const fs::path& dir, int keep) {
    std::vector<fs::path> runs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("run-", 0) == 0 && e.path().extension() == ".replay") runs.push_back(e.path());
    }
    std::sort(runs.begin(), runs.end());  // names start with the time they were made
    for (size_t i = 0; i + size_t(keep) < runs.size(); ++i) fs::remove(runs[i], ec);
}

void save(const Recording& rec, const nlohmann::json& result) {
    const fs::path dir = ReplayFolder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        engine::Debug::LogError("Replays: cannot make " + dir.string() + ": " + ec.message());
        return;
    }
    const std::string bytes = Encode(rec);
    const fs::path run = dir / ("run-" + stamp() + "-level" + std::to_string(rec.level) + ".replay");
    if (!writeFile(run, bytes)) {
        engine::Debug::LogError("Replays: cannot write " + run.string());
        return;
    }
    engine::Debug::Log("Replay kept: " + run.string());
    keepLatest(dir, std::clamp(engine::Settings::GetInt("replay.keepRuns", 20), 1, 1000));

    const fs::path best = dir / BestFileName(rec.level);
    Recording old;
    std::string why;
    nlohmann::json oldResult;
    const bool haveOld = ReadFile(best.string(), rec.gameVersion, old, why) && engine::ParseJson(old.result, oldResult, why);
    if (!haveOld || Better(result, oldResult)) {
        if (!writeFile(best, bytes)) engine::Debug::LogError("Replays: cannot write " + best.string());
    }
}

ControlsAt controlsNow(const game::EngineController& gm, std::uint32_t step) {
    ControlsAt c;
    c.step = step;
    c.throttle = gm.Controls.throttle();
    c.brake = gm.Controls.brake;
    c.horn = gm.Controls.horn;
    c.points = int(gm.Controls.points);
    return c;
}

void start(int level) {
    RecorderState& s = recorderState();
    s.recording = true;
    s.rec = Recording{};
    s.rec.gameVersion = RAILRUN_VERSION;
    s.rec.level = level;
    s.rec.train = std::max(1, engine::PlayerPrefs::GetInt("SelTrain"));
    const bool driver = autopilot::Enabled();
    s.rec.source = driver ? "autopilot" : (engine::Application::isHeadless() ? "scenario" : "player");
    s.rec.seed = driver ? autopilot::Seed() : 0;
    s.rec.store = s.storeBefore;
    s.rec.clock = s.clockBefore;
    s.rec.held = s.heldBefore;
    s.rec.frames.reserve(4096);
    s.rec.events.reserve(1024);
    s.rec.controls.reserve(1024);
    s.frame = 0;
    s.step = 0;
    s.haveControls = false;
    nlohmann::json store;
    std::string why;
    s.coinsBefore = 0;
    if (engine::ParseJson(s.storeBefore, store, why) && store.is_object())
        s.coinsBefore = store.value(contract::keys::TotalMoney, nlohmann::json(0)).is_number_integer()
                            ? store.value(contract::keys::TotalMoney, 0)
                            : 0;
    s.gameStart = s.gameSeconds = s.wallSeconds = 0;
    s.outcome.clear();
    s.sinceOutcome = 0;
}

void finish() {
    RecorderState& s = recorderState();
    s.recording = false;
    nlohmann::json result =
        ResultLine(s.rec.level, s.rec.train, s.outcome, s.gameSeconds, s.wallSeconds, s.coinsBefore);
    s.rec.result = result.dump();
    if (s.saving) save(s.rec, result);
    s.last = std::move(s.rec);
    s.rec = Recording{};
}

void onFixedStep() {
    RecorderState& s = recorderState();
    if (!s.recording) return;
    const std::uint32_t step = s.step++;
    game::EngineController* gm = game::EngineController::instance.isLive() ? game::EngineController::instance.get() : nullptr;
    if (!gm) return;
    const ControlsAt now = controlsNow(*gm, step);
    ControlsAt prev = s.lastControls;
    prev.step = step;
    if (s.haveControls && prev == now) return;
    s.haveControls = true;
    s.lastControls = now;
    s.rec.controls.push_back(now);
}

void onEndOfFrame() {
    RecorderState& s = recorderState();
    if (s.recording) {
        const std::uint32_t frame = s.frame++;
        s.rec.frames.push_back(engine::Time::realDeltaTime());
        const int w = engine::Screen::width(), h = engine::Screen::height();
        if (s.rec.screens.empty() || s.rec.screens.back().width != w || s.rec.screens.back().height != h)
            s.rec.screens.push_back({frame, w, h});
        if (frame == 0) {
            // The frame that opened the level built it; the drive is measured from its end.
            s.gameStart = engine::Time::timeAsDouble();
            s.wallStart = std::chrono::steady_clock::now();
        } else if (s.outcome.empty()) {
            s.gameSeconds = engine::Time::timeAsDouble() - s.gameStart;
            s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.wallStart).count();
        } else if (s.sinceOutcome < 0) {
            s.sinceOutcome = 0;  // the frame that opened the result screen; the pay-out frames follow
        } else {
            s.sinceOutcome += engine::Time::realDeltaTime();
            if (s.sinceOutcome >= kPayOutSeconds) finish();
        }
        if (s.recording && s.rec.frames.size() >= kMaxFrames) {
            engine::Debug::LogError("Replays: a run longer than a day is not kept");
            s.recording = false;
            s.rec = Recording{};
        }
    }
    s.clockBefore = engine::Time::SaveClock();
}

void onUnloaded(engine::Scene) {
    RecorderState& s = recorderState();
    // What the next scene starts from, taken before it is built.
    s.storeBefore = engine::DumpJson(engine::PlayerPrefs::Dump());
    s.heldBefore = engine::Input::Held();
}

void onLoaded(engine::Scene scene, engine::LoadSceneMode) {
    RecorderState& s = recorderState();
    if (s.recording) {
        if (s.outcome.empty() && (scene.name == "LevelComplete" || scene.name == "LevelFail")) {
            s.outcome = scene.name;
            s.sinceOutcome = -1;  // counting starts after this frame
            return;
        }
        if (!s.outcome.empty()) finish();  // the result screen was left before it paid out
        else {
            s.recording = false;  // left before its end
            s.rec = Recording{};
        }
    }
    if (const int level = levelOf(scene.name)) start(level);
}

}  // namespace

void InstallRecorder() {
    RecorderState& s = recorderState();
    // Every run starts from a fresh clock and with nothing recorded.
    s.clockBefore = engine::Time::SaveClock();
    s.storeBefore = "{}";
    s.heldBefore = engine::InputHeld{};
    s.recording = false;
    s.rec = Recording{};
    s.saving = true;
    if (s.installed) return;
    s.installed = true;
    engine::World& world = engine::World::Get();
    world.AddHook(engine::FrameHook::FixedStepBegin, onFixedStep);
    world.AddHook(engine::FrameHook::EndOfFrame, onEndOfFrame);
    engine::SceneManager::sceneUnloaded.Add(onUnloaded);
    engine::SceneManager::sceneLoaded.Add(onLoaded);
    engine::Input::SetAppliedTap([](const engine::InputEvent& e) {
        RecorderState& st = recorderState();
        if (st.recording) st.rec.events.push_back({st.frame, e});
    });
}

void SetSaving(bool on) { recorderState().saving = on; }

const std::optional<Recording>& LastRun() { return recorderState().last; }
void ForgetLastRun() { recorderState().last.reset(); }
bool IsRecording() { return recorderState().recording; }

std::string ReplayFolder() { return (fs::path(engine::DataFolder()) / "replays").string(); }
std::string BestFileName(int level) { return "best-level" + std::to_string(level) + ".replay"; }

bool Better(const nlohmann::json& a, const nlohmann::json& b) {
    auto complete = [](const nlohmann::json& r) { return r.value("result", "") == "complete" ? 1 : 0; };
    if (complete(a) != complete(b)) return complete(a) > complete(b);
    if (a.value("stars", 0) != b.value("stars", 0)) return a.value("stars", 0) > b.value("stars", 0);
    if (a.value("xp", 0) != b.value("xp", 0)) return a.value("xp", 0) > b.value("xp", 0);
    return a.value("game_seconds", 1e18) < b.value("game_seconds", 1e18);
}

}  // namespace app::replay
