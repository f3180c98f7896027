#pragma once
// The framework's way to the maker's native plugin: toasts, the loading indicator, yes/no
// dialogs, the exit web page, share intents, the notification channel and local notifications,
// and two queries (is an app installed, which processor). The plugin answers with messages to
// the object "PluginManager" (AlertCallback, WebViewCallback, OnShareAppNotFound), which this
// component sits on. It also answers the back key in every scene and saves the framework data
// file when the app quits.
#include <cstdint>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/platform/java_bridge.h"
#include "framework/hub/service_ports.h"

namespace framework {

// Which native dialog the next AlertCallback answers.
enum class NativeDialogType : std::int32_t { EXITPAGE = 0, SHAREPOPUP = 2, RATEPOPUP = 3, UPDATEPOPUP = 4, NONE = 5 };

enum class NativeShare : std::int32_t { FACEBOOK = 0, TWITTER = 1, WHATSAPP = 2, INSTAGRAM = 3, COMMON = 4 };

class HalvexLibHandler_Halvex : public engine::MonoBehaviour, public NativeBridgePort {
    RR_COMPONENT(HalvexLibHandler_Halvex, engine::MonoBehaviour)
public:
    static constexpr const char* kPluginClass = "com.halvex.nativefunctionalities.MainActivity";
    static constexpr const char* kCallbackObject = "PluginManager";

    static inline engine::StaticInstance<HalvexLibHandler_Halvex> Instance;
    engine::AndroidJavaObject nativeFunctionalities;
    bool isWebViewShown = false;
    NativeDialogType nativeDialogType = NativeDialogType::NONE;

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void CreateNotificationChannel(const std::string& channel_name, const std::string& channel_description,
                                   const std::string& channel_id);
    bool IsGameAlreadyInstalled(const std::string& packageName);
    void ShowToast(const std::string& msg);
    void ShowLoading();
    void DismissLoading();
    void NativeSharing(NativeShare nativeShare);
    void LoadWebView();
    void ShowWebView();
    void HideWebView();
    void ShowAlertDialog(const std::string& msg, const std::string& YesNameButton, const std::string& NoNameButton,
                         NativeDialogType type);
    void HideIcon(int HideDelayTime, int UnHideDelaytime);
    void UnHideIcon();
    void SetLocalNotification(int id, long long timeInMilliSeconds, const std::string& message);
    void CancelNotification(int id);
    // The first three letters of the processor's name, upper-cased ("ARM", "X86"); empty (and
    // logged) when the query fails or the name is shorter than three letters.
    std::string GetArchitecture();

    // Answers from the plugin.
    void AlertCallback(const std::string& eventName);
    void WebViewCallback(const std::string& action);
    void OnShareAppNotFound(const std::string& pkg);

    // The store's public page for this app: the "services.storeWebHost" setting (the endpoint
    // base when unset), then "/store/apps/details?id=" and the app's identifier.
    static std::string StorePageLink();

    void HubShowToast(const std::string& msg) override { ShowToast(msg); }
    void HubShowLoading() override { ShowLoading(); }
    void HubDismissLoading() override { DismissLoading(); }
    void HubNativeShare(std::int32_t target) override { NativeSharing(static_cast<NativeShare>(target)); }
    void HubShowAlertDialog(const std::string& msg, const std::string& yes, const std::string& no,
                            std::int32_t dialogType) override {
        ShowAlertDialog(msg, yes, no, static_cast<NativeDialogType>(dialogType));
    }
    std::string HubGetArchitecture() override { return GetArchitecture(); }
    void HubLoadWebView() override { LoadWebView(); }

private:
    // After "Update": goes on with start-up when no pause came within `seconds` of real time
    // ("hub.updateResumeWait").
    engine::Routine ContinueUnlessPaused(float seconds);
    bool pausedSinceUpdate_ = false;
};

}  // namespace framework
