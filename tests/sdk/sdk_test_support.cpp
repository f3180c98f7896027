#include "tests/sdk/sdk_test_support.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/desktop_sdks.h"
#include "engine/storage/data_folder.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace engine::sdktest {

RR_REGISTER(MessageSink) {
    r.Op("AlertCallback", &MessageSink::AlertCallback);
    r.Op("WebViewCallback", &MessageSink::WebViewCallback);
    r.Op("OnShareAppNotFound", &MessageSink::OnShareAppNotFound);
    r.Op("onAppLovinEventReceived", &MessageSink::onAppLovinEventReceived);
}

void SdkTest::SetUp() {
    Debug::SetEchoToStderr(false);
    World::Get().Reset();
    Input::Reset();
    EventSystem::Reset();
    Screen::SetSize(1280, 800);
    Time::SetRealtimeFromFrames(true);
    // A function static: the first SetUp adds the hook and later ones do not add it again.
    static const int inputHook = World::Get().AddHook(FrameHook::Input, [] { Input::BeginFrame(); });
    (void)inputHook;
    UI::Install();
    Settings::Clear();
    Application::Reset();
    std::string tmpl = (std::filesystem::temp_directory_path() / "railrun-sdk-XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl itself, so tmpl holds the real path afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dataDir = tmpl;
    SetDataFolder(dataDir.string());
    // Quick answers keep the tests short; each test sets what it is about.
    for (const char* s : {"admob", "engineads", "vungle", "ironsource", "audience", "applovin", "facebook", "twitter", "gameservice"}) {
        Behave(s, "latency", 0.2);
        Behave(s, "duration", 1.0);
        Behave(s, "thread", "main");
    }
    sdk::InstallDesktopStandIns();
    GameObject* pm = GameObject::Create("PluginManager");
    sink = pm->AddComponent<MessageSink>();
    Frames(1);
}

void SdkTest::TearDown() {
    sdk::RemoveDesktopStandIns();
    World::Get().Reset();
    Settings::Clear();
    Time::SetRealtimeFromFrames(false);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void SdkTest::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        World::Get().Frame(kDt);
        // Lets the worker finish before the next frame, so results do not depend on thread timing.
        sdk::AnswerQueue::WaitForWorker();
    }
}

// Rounds up to whole frames: 0.3 seconds gives 18 frames, 0.01 gives 1.
void SdkTest::Seconds(double s) { Frames(int(s / kDt + 0.999)); }

bool SdkTest::Press(const std::string& button) {
    GameObject* go = GameObject::Find(button);
    if (!go || go->IsPendingDestroy()) return false;
    Button* b = go->GetComponent<Button>();
    if (!b) return false;
    b->Press();
    Frames(1);
    return true;
}

bool SdkTest::Shown(const std::string& object) {
    GameObject* go = GameObject::Find(object);
    // An object waiting to be destroyed can still be found by name, but counts as gone.
    return go && !go->IsPendingDestroy();
}

std::string SdkTest::TextOf(const std::string& object) {
    GameObject* go = GameObject::Find(object);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string("<none>");
}

void SdkTest::Behave(const std::string& service, const std::string& key, const nlohmann::json& value) {
    Settings::Set("sdk." + service + "." + key, value);
}

}  // namespace engine::sdktest
