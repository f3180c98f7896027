#include "framework/services/halvex_lib_handler_halvex.h"

#include "contract/local_text.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/endpoints.h"
#include "framework/services/game_constants_halvex.h"
#include "framework/services/game_data_handler.h"
#include "framework/services/local_notification_handler_halvex.h"
#include "framework/services/package_id.h"
#include "framework/services/service_companions.h"

namespace framework {

RR_REGISTER(HalvexLibHandler_Halvex) {
    r.Field("isWebViewShown", &HalvexLibHandler_Halvex::isWebViewShown);
    r.Field("nativeDialogType", &HalvexLibHandler_Halvex::nativeDialogType);
    r.Op("AlertCallback", &HalvexLibHandler_Halvex::AlertCallback);
    r.Op("WebViewCallback", &HalvexLibHandler_Halvex::WebViewCallback);
    r.Op("OnShareAppNotFound", &HalvexLibHandler_Halvex::OnShareAppNotFound);
    r.Op("ShowToast", &HalvexLibHandler_Halvex::ShowToast);
    r.Op("ShowLoading", &HalvexLibHandler_Halvex::ShowLoading);
    r.Op("DismissLoading", &HalvexLibHandler_Halvex::DismissLoading);
    r.Op("NativeSharing", &HalvexLibHandler_Halvex::NativeSharing);
    r.Op("LoadWebView", &HalvexLibHandler_Halvex::LoadWebView);
    r.Op("ShowWebView", &HalvexLibHandler_Halvex::ShowWebView);
    r.Op("HideWebView", &HalvexLibHandler_Halvex::HideWebView);
    r.Op("UnHideIcon", &HalvexLibHandler_Halvex::UnHideIcon);
    r.Op("CancelNotification", &HalvexLibHandler_Halvex::CancelNotification);
}

namespace {

struct ShareTarget {
    NativeShare share;
    const char* package;
    const char* missingToast;
};
const ShareTarget kShareTargets[] = {
    {NativeShare::FACEBOOK, "com.facebook.katana", "Facebook App Not Installed"},
    {NativeShare::TWITTER, "com.twitter.android", "Twitter App Not Installed"},
    {NativeShare::WHATSAPP, "com.whatsapp", "WhatsApp  Not Installed"},
    {NativeShare::INSTAGRAM, "com.instagram.android", "Instagram App Not Installed"},
};

void SaveGameData() {
    GameDataHandler* data = GameDataHandler::Instance;
    if (data && data->GameData) data->SetLocalData(GameConstants_Halvex::LocalGameDataPath(), *data->GameData);
}

}  // namespace

std::string HalvexLibHandler_Halvex::StorePageLink() {
    std::string host = engine::Settings::GetString("services.storeWebHost");
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.empty()) host = Endpoints::Base();
    return host + "/store/apps/details?id=" + engine::Application::identifier();
}

void HalvexLibHandler_Halvex::Start() {
    nativeFunctionalities = engine::AndroidJavaObject(kPluginClass);
    nativeFunctionalities.Call("Initilize", kCallbackObject);
    CreateNotificationChannel("channel name", "channel_description", "channel_id");
    // The reminders and the push service live beside the bridge.
    EnsureService(*gameObject(), "LocalNotificationHandler_Halvex");
    EnsureService(*gameObject(), "OneSignalHandler_Halvex");
    if (LocalNotificationHandler_Halvex* notes = LocalNotificationHandler_Halvex::Instance) notes->CancelNotifications();
}

// The exit page over a screen takes the back key first (the bridge updates before the scene's
// objects); otherwise the back key is the exit question's only when no screen answered it.
void HalvexLibHandler_Halvex::Update() {
    if (!isWebViewShown || !engine::Input::GetKeyDownUnused("Escape")) return;
    engine::Input::UseKeyDown("Escape");
    HideWebView();
}

void HalvexLibHandler_Halvex::LateUpdate() {
    if (!engine::Input::GetKeyDownUnused("Escape")) return;
    engine::Input::UseKeyDown("Escape");
    if (PluginManager::Online()) {
        ShowWebView();
    } else {
        ShowAlertDialog(contract::LocalText("ExitQuestion", "Do you want to exit?"), contract::LocalText("AnswerYes", "Yes"),
                        contract::LocalText("AnswerNo", "No"), NativeDialogType::EXITPAGE);
    }
}

void HalvexLibHandler_Halvex::OnApplicationPause(bool paused) {
    if (paused) {
        pausedSinceUpdate_ = true;
        return;
    }
    if (nativeDialogType != NativeDialogType::UPDATEPOPUP) return;
    if (PluginManager::Instance) PluginManager::Instance->OnUpdateVersionCancel();
    nativeDialogType = NativeDialogType::NONE;
}

engine::Routine HalvexLibHandler_Halvex::ContinueUnlessPaused(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // Paused in the meantime: the resume goes on (or already went on).
    if (pausedSinceUpdate_ || nativeDialogType != NativeDialogType::UPDATEPOPUP) co_return;
    engine::Debug::Log("No pause after the store link; start-up goes on");
    nativeDialogType = NativeDialogType::NONE;
    if (PluginManager::Instance) PluginManager::Instance->OnUpdateVersionCancel();
}

void HalvexLibHandler_Halvex::OnApplicationQuit() { SaveGameData(); }

void HalvexLibHandler_Halvex::CreateNotificationChannel(const std::string& channel_name,
                                                        const std::string& channel_description,
                                                        const std::string& channel_id) {
    nativeFunctionalities.Call("createNotificationChannel", channel_name, channel_description, channel_id);
}

bool HalvexLibHandler_Halvex::IsGameAlreadyInstalled(const std::string& packageName) {
    return nativeFunctionalities.Call<bool>("isAppInstalled", packageName);
}

void HalvexLibHandler_Halvex::ShowToast(const std::string& msg) { nativeFunctionalities.Call("showMessage", msg); }

void HalvexLibHandler_Halvex::ShowLoading() { nativeFunctionalities.Call("showLoading", "Loading", "Wait"); }

void HalvexLibHandler_Halvex::DismissLoading() { nativeFunctionalities.Call("dismissLoading"); }

void HalvexLibHandler_Halvex::NativeSharing(NativeShare nativeShare) {
    if (!PluginManager::Online()) {
        ShowToast(contract::LocalText("NoInternet", "Internet Not Available"));
        return;
    }
    if (nativeShare == NativeShare::COMMON) {
        nativeFunctionalities.Call("nativeIntentShare", StorePageLink());
        return;
    }
    for (const ShareTarget& target : kShareTargets) {
        if (target.share != nativeShare) continue;
        const BaseData* config = LoadedBaseData();
        std::string text;
        if (config) {
            // Instagram has no text of its own and shares the Facebook one.
            if (nativeShare == NativeShare::TWITTER) text = config->Share.TwitterShare;
            else if (nativeShare == NativeShare::WHATSAPP) text = config->Share.WhatsAppShare;
            else text = config->Share.FacebookShare;
        }
        nativeFunctionalities.Call("nativeShare", target.package, text);
        return;
    }
}

void HalvexLibHandler_Halvex::LoadWebView() {
    const CommonData* common = LoadedCommonData();
    if (!common) return;
    bool portrait = PluginManager::Instance && PluginManager::Instance->isPotraitGame;
    const std::string& link = portrait ? common->ExitPage.Portrait_Link : common->ExitPage.Landscape_Link;
    nativeFunctionalities.Call("showWebView", link, kCallbackObject);
}

void HalvexLibHandler_Halvex::ShowWebView() {
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene == "SampleScene" || scene == kBaseScene || !PluginManager::Online()) return;
    isWebViewShown = true;
    nativeFunctionalities.Call("showWebView");
}

void HalvexLibHandler_Halvex::HideWebView() {
    if (!PluginManager::Online()) return;
    isWebViewShown = false;
    nativeFunctionalities.Call("hideWebView");
}

void HalvexLibHandler_Halvex::ShowAlertDialog(const std::string& msg, const std::string& YesNameButton,
                                              const std::string& NoNameButton, NativeDialogType type) {
    nativeDialogType = type;
    nativeFunctionalities.Call("showAlertDialog", engine::Application::productName(), msg, YesNameButton, NoNameButton,
                               false);
}

void HalvexLibHandler_Halvex::HideIcon(int HideDelayTime, int UnHideDelaytime) {
    nativeFunctionalities.Call("hideIcon", HideDelayTime, UnHideDelaytime);
}

void HalvexLibHandler_Halvex::UnHideIcon() { nativeFunctionalities.Call("unHideIcon"); }

void HalvexLibHandler_Halvex::SetLocalNotification(int id, long long timeInMilliSeconds, const std::string& message) {
    nativeFunctionalities.Call("SetNotification", id, timeInMilliSeconds, engine::Application::productName(), message,
                               "ic_onesignal_large_icon_default", "ic_stat_onesignal_default",
                               engine::Application::identifier(), "channel_id");
}

void HalvexLibHandler_Halvex::CancelNotification(int id) { nativeFunctionalities.Call("CancelNotification", id); }

std::string HalvexLibHandler_Halvex::GetArchitecture() {
    engine::AndroidJavaClass system("java.lang.System");
    engine::JavaResult r = system.InvokeStatic("getProperty", {std::string("os.arch")});
    system.Dispose();
    std::string arch;
    if (!r.ok || !engine::JavaValueAs(r.value, arch) || arch.size() < 3) {
        engine::Debug::LogError("Architecture query failed: " + (r.ok ? "property \"" + arch + "\" too short" : r.error));
        return "";
    }
    arch = arch.substr(0, 3);
    std::transform(arch.begin(), arch.end(), arch.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return arch;
}

void HalvexLibHandler_Halvex::AlertCallback(const std::string& eventName) {
    const bool yes = eventName == "yes";
    const bool no = eventName == "no";
    if (!yes && !no) return;
    PluginManager* hub = PluginManager::Instance;
    switch (nativeDialogType) {
        case NativeDialogType::EXITPAGE:
            if (yes) engine::Application::Quit();
            break;
        case NativeDialogType::SHAREPOPUP:
            if (yes && hub) hub->NativeShare(static_cast<int>(NativeShare::COMMON));
            break;
        case NativeDialogType::RATEPOPUP:
            if (yes) {
                if (hub) hub->RateUS();
                GameDataHandler* data = GameDataHandler::Instance;
                if (data && data->GameData) data->GameData->isRated = true;
            }
            break;
        case NativeDialogType::UPDATEPOPUP:
            if (yes) {
                if (hub) hub->RateUS();
                // Leaving for the store pauses the app and its resume continues start-up. Where
                // opening the link does not pause the app (a desktop), start-up must not wait
                // for a resume that never comes.
                pausedSinceUpdate_ = false;
                StartCoroutine(ContinueUnlessPaused(engine::Settings::GetFloat("hub.updateResumeWait", 3.0f)));
            } else {
                nativeDialogType = NativeDialogType::NONE;
                if (hub) hub->OnUpdateVersionCancel();
            }
            break;
        case NativeDialogType::NONE: break;
    }
}

void HalvexLibHandler_Halvex::WebViewCallback(const std::string& action) {
    if (action == "close") {
        SaveGameData();
        engine::Application::Quit();
    } else if (action == "no") {
        HideWebView();
    } else if (action == "rateit") {
        if (PluginManager::Instance) PluginManager::Instance->RateUS();
    } else if (IsValidPackageId(action)) {
        engine::Application::OpenURL("market://details?id=" + action);
    } else {
        // The page's answer becomes part of a store link only when it is a package id.
        engine::Debug::LogError("Exit page answer is not a package id; ignored");
    }
}

void HalvexLibHandler_Halvex::OnShareAppNotFound(const std::string& pkg) {
    for (const ShareTarget& target : kShareTargets)
        if (pkg == target.package) {
            ShowToast(target.missingToast);
            return;
        }
}

}  // namespace framework
