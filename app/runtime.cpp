#include "app/runtime.h"

#include "app/store_notice.h"
#include "app/replay/recorder.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <filesystem>

#include "content/scenes/build_list.h"
#include "content/scenes/contracts.h"
#include "content/sounds/sounds.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "engine/gui/gui.h"
#include "engine/net/net.h"
#include "engine/sdk/answer_queue.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/sdk/desktop_sdks.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "game/progression/graphics_quality.h"

namespace app {
namespace {
std::atomic<bool> g_stop{false};
int g_inputHook = 0;

void onSignal(int) { g_stop = true; }
}  // namespace

bool Runtime::Init(const RunOptions& o) {
    using namespace engine;
    g_stop = false;
    Application::Reset();
    Application::SetHeadless(o.headless);
    Settings::Clear();
    Settings::LoadFile(ContentFolder() + "/settings.json");
    if (!o.settingsFile.empty() && !Settings::LoadFile(o.settingsFile)) return false;
    for (const auto& a : o.assignments)
        if (!Settings::ApplyAssignment(a)) return false;

    Debug::SetVerbose(o.verbose || Settings::GetBool("log.verbose", false));

    SetDataFolder(o.dataDir.empty() ? DefaultDataFolder() : o.dataDir);
    Debug::OpenLogFile(DataFolder() + "/railrun.log");
    PlayerPrefs::Open(DataFolder() + "/prefs.db");
    game::GraphicsQuality::ApplyStored();

    World::Get().Reset();
    Audio::Install(o.headless);
    Physics::Install();
    Net::Install();
    Net::ClearRequestLog();
    // Fresh stand-ins for every run: nothing loaded, nobody signed in, empty records.
    sdk::InstallDesktopStandIns();
    content::Sounds::Register();
    Time::SetRealtimeFromFrames(o.headless);
    Input::Reset();
    Screen::SetSize(Settings::GetInt("window.width", 1280), Settings::GetInt("window.height", 800));
    if (g_inputHook) World::Get().RemoveHook(g_inputHook);
    g_inputHook = World::Get().AddHook(FrameHook::Input, [] { Input::BeginFrame(); });
    // After the input hook: widgets hit-test this frame's pointer.
    UI::Install();
    GUI::Install();
    content::InstallContracts();
    UI::SetLayoutEachFrame(!o.unobserved);
    GUI::SetDrawPicture(!o.unobserved);
    content::RegisterScenes();
    replay::InstallRecorder();
    ShowStoreNotice();
    return true;
}

void Runtime::Shutdown() {
    using namespace engine;
    World::Get().ApplicationQuit();
    World::Get().Reset();
    Net::Shutdown();
    Audio::Shutdown();
    PlayerPrefs::Close();
    Debug::CloseLogFile();
}

long Runtime::RunHeadless(double frameDt, std::optional<double> maxSeconds) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    long frames = 0;
    double elapsed = 0;
    while (!g_stop && !engine::Application::quitRequested() && (!maxSeconds || elapsed < *maxSeconds)) {
        KeepPaceWithTheNetwork(frameDt);
        engine::World::Get().Frame(frameDt);
        elapsed += frameDt;
        ++frames;
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return frames;
}

void Runtime::RequestStop() { g_stop = true; }

void Runtime::KeepPaceWithTheNetwork(double frameDt) {
    const bool network =
        engine::Net::installed() && (engine::Net::inFlight() > 0 || engine::Net::completionsWaiting() > 0);
    // The SDK stand-ins' own thread counts too: its answers must not fall behind on a busy machine.
    if (network || engine::sdk::AnswerQueue::workerBusy())
        std::this_thread::sleep_for(std::chrono::duration<double>(frameDt));
}

}  // namespace app
