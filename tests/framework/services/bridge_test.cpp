// The native bridge through the plugin's calls and the messages it sends to "PluginManager".
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/core/world.h"
#include "framework/hub/default_server_data.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/game_data.h"
#include "framework/services/game_data_handler.h"
#include "framework/services/halvex_lib_handler_halvex.h"
#include "services_test_support.h"

namespace servicestest {
namespace {

using framework::HalvexLibHandler_Halvex;
using framework::NativeDialogType;

std::vector<std::string> Texts(const engine::JavaCallRecord& c) {
    std::vector<std::string> out;
    for (const auto& a : c.args) out.push_back(engine::JavaValueText(a));
    return out;
}

class Bridge : public ServicesTest {
protected:
    void Message(const std::string& name, const std::string& arg) {
        engine::GameObject::Find("PluginManager")->SendMessage(name, arg);
    }
    HalvexLibHandler_Halvex& bridge() { return *HalvexLibHandler_Halvex::Instance; }
    void Back() {
        engine::Input::InjectKeyTap("Escape");
        Frames(2);
    }
};

TEST_F(Bridge, StartsThePluginWithItsChannelAndCancelsReminders) {
    engine::PlayerPrefs::SetString("NotificationIds", "1001#1002#");
    Start(false);
    std::vector<std::string> methods;
    for (const auto& c : engine::JavaRuntime::Calls())
        if (c.className == HalvexLibHandler_Halvex::kPluginClass) methods.push_back(c.method);
    ASSERT_GE(methods.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 5),
              (std::vector<std::string>{"<init>", "Initilize", "createNotificationChannel", "CancelNotification",
                                        "CancelNotification"}));
    EXPECT_EQ(Texts(PluginCalls("Initilize")[0]), std::vector<std::string>{"PluginManager"});
    EXPECT_EQ(Texts(PluginCalls("createNotificationChannel")[0]),
              (std::vector<std::string>{"channel name", "channel_description", "channel_id"}));
}

// Each row: the dialog opened, the answer sent back, and what must follow.
struct DialogCase {
    const char* name;
    NativeDialogType type;
    const char* answer;
    bool quits;
    std::vector<std::string> urls;
    bool shares;
    bool rated;
    NativeDialogType after;
};

class Dialogs : public Bridge, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(Dialogs, AnswerThroughAlertCallback) {
    const DialogCase& c = GetParam();
    Start(true);
    engine::JavaRuntime::ClearCalls();
    bridge().ShowAlertDialog("Question?", "Yes", "No", c.type);
    auto shown = PluginCalls("showAlertDialog");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Texts(shown[0]), (std::vector<std::string>{"Rail Run", "Question?", "Yes", "No", "false"}));
    EXPECT_TRUE(std::holds_alternative<bool>(shown[0].args[4]));
    Message("AlertCallback", c.answer);
    EXPECT_EQ(engine::Application::quitRequested(), c.quits);
    std::vector<std::string> urls;
    for (const auto& [t, u] : engine::Application::openedURLs()) urls.push_back(u);
    EXPECT_EQ(urls, c.urls);
    EXPECT_EQ(PluginCalls("nativeIntentShare").size(), c.shares ? 1u : 0u);
    EXPECT_EQ(framework::GameDataHandler::Instance->GameData->isRated, c.rated);
    EXPECT_EQ(bridge().nativeDialogType, c.after);
}

const std::string kStore = "market://details?id=com.railrun.game";

INSTANTIATE_TEST_SUITE_P(
    Table, Dialogs,
    ::testing::Values(
        DialogCase{"ExitYes", NativeDialogType::EXITPAGE, "yes", true, {}, false, false, NativeDialogType::EXITPAGE},
        DialogCase{"ExitNo", NativeDialogType::EXITPAGE, "no", false, {}, false, false, NativeDialogType::EXITPAGE},
        DialogCase{"ExitCapitalYes", NativeDialogType::EXITPAGE, "Yes", false, {}, false, false, NativeDialogType::EXITPAGE},
        DialogCase{"ShareYes", NativeDialogType::SHAREPOPUP, "yes", false, {}, true, false, NativeDialogType::SHAREPOPUP},
        DialogCase{"RateYes", NativeDialogType::RATEPOPUP, "yes", false, {kStore}, false, true, NativeDialogType::RATEPOPUP},
        DialogCase{"RateNo", NativeDialogType::RATEPOPUP, "no", false, {}, false, false, NativeDialogType::RATEPOPUP},
        DialogCase{"UpdateYes", NativeDialogType::UPDATEPOPUP, "yes", false, {kStore}, false, false, NativeDialogType::UPDATEPOPUP},
        DialogCase{"UpdateNo", NativeDialogType::UPDATEPOPUP, "no", false, {}, false, false, NativeDialogType::NONE},
        DialogCase{"NothingPending", NativeDialogType::NONE, "yes", false, {}, false, false, NativeDialogType::NONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, ResumeAfterUpdateContinuesOnce) {
    Start(true);
    bridge().ShowAlertDialog("New version", "Update", "Cancel", NativeDialogType::UPDATEPOPUP);
    Message("AlertCallback", "yes");
    engine::World::Get().ApplicationPause(true);
    EXPECT_EQ(bridge().nativeDialogType, NativeDialogType::UPDATEPOPUP) << "pausing is not coming back";
    engine::World::Get().ApplicationPause(false);
    EXPECT_EQ(bridge().nativeDialogType, NativeDialogType::NONE);
}

// Opening the store link may not pause the app (a desktop): start-up then goes on by itself
// after "hub.updateResumeWait"; an app that did pause waits for its resume instead.
class UpdateWait : public Bridge, public ::testing::WithParamInterface<bool> {};

TEST_P(UpdateWait, GoesOnWithoutAPauseAndWaitsForTheResumeAfterOne) {
    const bool pauses = GetParam();
    engine::Settings::Set("hub.updateResumeWait", 0.05);
    Start(true);
    bridge().ShowAlertDialog("New version", "Update", "Cancel", NativeDialogType::UPDATEPOPUP);
    Message("AlertCallback", "yes");
    if (pauses) engine::World::Get().ApplicationPause(true);
    const double until = engine::Time::realtimeSinceStartupAsDouble() + 0.2;
    PumpUntil([until] { return engine::Time::realtimeSinceStartupAsDouble() >= until; });
    EXPECT_EQ(bridge().nativeDialogType, pauses ? NativeDialogType::UPDATEPOPUP : NativeDialogType::NONE);
    EXPECT_EQ(Logged("No pause after the store link", false), !pauses);
    if (pauses) {
        engine::World::Get().ApplicationPause(false);
        EXPECT_EQ(bridge().nativeDialogType, NativeDialogType::NONE);
    }
}

INSTANTIATE_TEST_SUITE_P(Pause, UpdateWait, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Paused" : "NotPaused"); });

TEST_F(Bridge, BackKeyTogglesTheExitPageOnlineAndAsksOffline) {
    Start(true);
    engine::JavaRuntime::ClearCalls();
    Back();
    EXPECT_TRUE(bridge().isWebViewShown);
    Back();
    EXPECT_FALSE(bridge().isWebViewShown);
    EXPECT_EQ(PluginCalls("showWebView").size(), 1u);
    EXPECT_EQ(PluginCalls("hideWebView").size(), 1u);

    framework::PluginManager::Instance->isInternetAvailable = false;
    Back();
    auto asked = PluginCalls("showAlertDialog");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Texts(asked[0]), (std::vector<std::string>{"Rail Run", "Do you want to exit?", "Yes", "No", "false"}));
    Message("AlertCallback", "no");
    EXPECT_FALSE(engine::Application::quitRequested());
    Message("AlertCallback", "yes");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(Bridge, BackKeyDoesNotShowTheExitPageInTheStartUpScenes) {
    engine::SceneManager::AddToBuild("BaseScene", [] { engine::GameObject::Create("Presenter"); });
    Start(true);
    engine::SceneManager::LoadScene("BaseScene");
    Frames(2);
    engine::JavaRuntime::ClearCalls();
    Back();
    EXPECT_FALSE(bridge().isWebViewShown);
    EXPECT_TRUE(PluginCalls("showWebView").empty());
}

struct PageAnswer {
    const char* name;
    const char* answer;
    std::vector<std::string> urls;
};

class ExitPage : public Bridge, public ::testing::WithParamInterface<PageAnswer> {};

TEST_P(ExitPage, OpensStoreLinksOnlyForPackageIds) {
    Start(true);
    Message("WebViewCallback", GetParam().answer);
    std::vector<std::string> urls;
    for (const auto& [t, u] : engine::Application::openedURLs()) urls.push_back(u);
    EXPECT_EQ(urls, GetParam().urls);
    EXPECT_FALSE(engine::Application::quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExitPage,
    ::testing::Values(PageAnswer{"PackageId", "com.halvex.trainsim2", {"market://details?id=com.halvex.trainsim2"}},
                      PageAnswer{"Underscores", "com.halvex.train_sim", {"market://details?id=com.halvex.train_sim"}},
                      PageAnswer{"RateIt", "rateit", {"market://details?id=com.railrun.game"}},
                      PageAnswer{"QueryInjection", "com.x&referrer=evil", {}},
                      PageAnswer{"OtherScheme", "intent://evil#Intent;end", {}},
                      PageAnswer{"SegmentStartsWithDigit", "com.1x", {}},
                      PageAnswer{"SingleSegment", "whatsapp", {}},
                      PageAnswer{"EmptySegment", "com..x", {}},
                      PageAnswer{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, ExitPageCloseSavesTheDataFileThenQuits) {
    Start(true);
    framework::GameDataHandler::Instance->GameData->isRated = true;
    Message("WebViewCallback", "close");
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(framework::ReadGameDataFile(DataFile().string()).data.isRated);
}

TEST_F(Bridge, ExitPageNoHidesThePage) {
    Start(true);
    Back();
    ASSERT_TRUE(bridge().isWebViewShown);
    Message("WebViewCallback", "no");
    EXPECT_FALSE(bridge().isWebViewShown);
}

TEST_F(Bridge, LoadWebViewPicksTheLinkByOrientation) {
    Start(true);
    auto* config = engine::GameObject::Find("PluginManager")->GetComponent<framework::ServerDataHandler>();
    config->CommonData = framework::DefaultCommonData();
    config->CommonData->ExitPage.Landscape_Link = "http://127.0.0.1:1/land";
    config->CommonData->ExitPage.Portrait_Link = "http://127.0.0.1:1/port";
    bridge().LoadWebView();
    framework::PluginManager::Instance->isPotraitGame = true;
    bridge().LoadWebView();
    auto calls = PluginCalls("showWebView");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Texts(calls[0]), (std::vector<std::string>{"http://127.0.0.1:1/land", "PluginManager"}));
    EXPECT_EQ(Texts(calls[1]), (std::vector<std::string>{"http://127.0.0.1:1/port", "PluginManager"}));
}

TEST_F(Bridge, SharingPicksTargetAndTextAndToastsMissingApps) {
    Start(true);
    auto* config = engine::GameObject::Find("PluginManager")->GetComponent<framework::ServerDataHandler>();
    config->BaseData = framework::DefaultBaseData();
    config->BaseData->Share = {"fb text", "wa text", "tw text"};
    engine::JavaRuntime::ClearCalls();
    for (int target = 0; target <= 4; ++target) framework::PluginManager::Instance->NativeShare(target);
    auto shares = PluginCalls("nativeShare");
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_EQ(Texts(shares[0]), (std::vector<std::string>{"com.facebook.katana", "fb text"}));
    EXPECT_EQ(Texts(shares[1]), (std::vector<std::string>{"com.twitter.android", "tw text"}));
    EXPECT_EQ(Texts(shares[2]), (std::vector<std::string>{"com.whatsapp", "wa text"}));
    EXPECT_EQ(Texts(shares[3]), (std::vector<std::string>{"com.instagram.android", "fb text"}));
    auto common = PluginCalls("nativeIntentShare");
    ASSERT_EQ(common.size(), 1u);
    EXPECT_EQ(Texts(common[0])[0], "https://store.example/store/apps/details?id=com.railrun.game");

    for (const char* pkg : {"com.whatsapp", "com.instagram.android", "com.unknown.app"}) Message("OnShareAppNotFound", pkg);
    auto toasts = PluginCalls("showMessage");
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(Texts(toasts[0])[0], "WhatsApp  Not Installed");
    EXPECT_EQ(Texts(toasts[1])[0], "Instagram App Not Installed");

    framework::PluginManager::Instance->isInternetAvailable = false;
    framework::PluginManager::Instance->NativeShare(0);
    EXPECT_EQ(Texts(PluginCalls("showMessage").back())[0], "Internet Not Available");
    EXPECT_EQ(PluginCalls("nativeShare").size(), 4u);
}

struct ArchCase {
    const char* osArch;
    const char* expect;
};

class Architecture : public Bridge, public ::testing::WithParamInterface<ArchCase> {};

TEST_P(Architecture, FirstThreeLettersUpperCased) {
    engine::Settings::Set("device.osArch", GetParam().osArch);
    Start(false);
    EXPECT_EQ(bridge().GetArchitecture(), GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(Names, Architecture,
                         ::testing::Values(ArchCase{"armv7l", "ARM"}, ArchCase{"x86_64", "X86"}, ArchCase{"aarch64", "AAR"},
                                           ArchCase{"i686", "I68"}, ArchCase{"ar", ""}));

TEST_F(Bridge, NotificationCallsCarryTheirArgumentsInOrder) {
    Start(false);
    engine::JavaRuntime::ClearCalls();
    bridge().SetLocalNotification(1003, 3LL * 86400000, "Drive again!");
    auto calls = PluginCalls("SetNotification");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Texts(calls[0]), (std::vector<std::string>{"1003", "259200000", "Rail Run", "Drive again!",
                                                         "ic_onesignal_large_icon_default", "ic_stat_onesignal_default",
                                                         "com.railrun.game", "channel_id"}));
    EXPECT_TRUE(std::holds_alternative<int>(calls[0].args[0]));
    EXPECT_TRUE(std::holds_alternative<long long>(calls[0].args[1]));
}

}  // namespace
}  // namespace servicestest
