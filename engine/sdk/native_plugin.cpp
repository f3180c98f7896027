// The maker's native plugin class on a desktop, "com.halvex.nativefunctionalities.MainActivity".
// Its methods take exactly the Java argument types a device's plugin declares; a call with
// other types fails as a method that does not exist would. Answers go, as on a device, as
// named messages with one text argument to the scene object named at "Initilize" (the exit
// page's to the object named with its link), on the main thread in the next frame.
//
// Settings: "device.installedApps" (the package ids this device has), "sdk.plugin.exitPageApp"
// (a package id the exit page offers; none when empty).
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/native_panels.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {

// 'S' String, 'I' int, 'J' long, 'Z' boolean, as Java writes signatures.
bool takes(const JavaArgs& args, const char* sig) {
    size_t n = std::char_traits<char>::length(sig);
    if (args.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const JavaValue& v = args[i];
        bool ok = (sig[i] == 'S' && std::holds_alternative<std::string>(v)) || (sig[i] == 'I' && std::holds_alternative<int>(v)) ||
                  (sig[i] == 'J' && std::holds_alternative<long long>(v)) || (sig[i] == 'Z' && std::holds_alternative<bool>(v));
        if (!ok) return false;
    }
    return true;
}
const std::string& str(const JavaArgs& a, size_t i) { return std::get<std::string>(a[i]); }

bool installed(const std::string& pkg) {
    nlohmann::json apps = Settings::Get("device.installedApps", nlohmann::json::array());
    if (!apps.is_array()) return false;
    return std::any_of(apps.begin(), apps.end(), [&](const nlohmann::json& a) { return a.is_string() && a.get<std::string>() == pkg; });
}

void sendTo(const std::string& object, const std::string& message, const std::string& arg) {
    if (object.empty()) {
        Debug::Log("Native plugin: no receiver for " + message + " (Initilize was not called)");
        return;
    }
    AnswerQueue::Post(false, [object, message, arg] {
        if (GameObject* go = GameObject::Find(object)) go->SendMessage(message, arg);
        else Debug::Log("Native plugin: no object named " + object + " for " + message);
    });
}

class Plugin : public JavaInstance {
public:
    std::string className() const override { return "com.halvex.nativefunctionalities.MainActivity"; }

    JavaResult Call(const std::string& m, const JavaArgs& a) override {
        const JavaResult none{true, std::monostate{}, {}};
        if (m == "Initilize" && takes(a, "S")) {
            receiver_ = str(a, 0);
        } else if (m == "createNotificationChannel" && takes(a, "SSS")) {
            // A desktop has no notification channels: accepted and dropped.
        } else if (m == "isAppInstalled" && takes(a, "S")) {
            return {true, installed(str(a, 0)), {}};
        } else if (m == "showMessage" && takes(a, "S")) {
            RecordToast(str(a, 0));
            ShowToastPanel(str(a, 0));
        } else if (m == "showLoading" && takes(a, "SS")) {
            ShowLoadingPanel(str(a, 0), str(a, 1));
        } else if (m == "dismissLoading" && takes(a, "")) {
            DismissLoadingPanel();
        } else if (m == "nativeShare" && takes(a, "SS")) {
            if (!installed(str(a, 0))) sendTo(receiver_, "OnShareAppNotFound", str(a, 0));
            else RecordStartedIntent({0, Intent::ACTION_SEND, "text/plain", str(a, 0), {{Intent::EXTRA_TEXT, str(a, 1)}}});
        } else if (m == "nativeIntentShare" && takes(a, "S")) {
            RecordStartedIntent({0, Intent::ACTION_SEND, "text/plain", "", {{Intent::EXTRA_TEXT, str(a, 0)}}});
        } else if (m == "showWebView" && takes(a, "SS")) {
            // Loads the page for a later show; nothing appears yet.
            link_ = str(a, 0);
            webReceiver_ = str(a, 1);
        } else if (m == "showWebView" && takes(a, "")) {
            showWeb();
        } else if (m == "hideWebView" && takes(a, "")) {
            HideWebPanel();
        } else if (m == "showAlertDialog" && takes(a, "SSSSZ")) {
            std::string to = receiver_;
            ShowDialogPanel(str(a, 0), str(a, 1), str(a, 2), str(a, 3), [to](const std::string& answer) { sendTo(to, "AlertCallback", answer); });
        } else if ((m == "hideIcon" && takes(a, "II")) || (m == "unHideIcon" && takes(a, ""))) {
            // No launcher icon to hide on a desktop.
        } else if (m == "SetNotification" && takes(a, "IJSSSSSS")) {
            // Local notifications never fire on a desktop: accepted and dropped.
        } else if (m == "CancelNotification" && takes(a, "I")) {
            // Nothing was scheduled.
        } else {
            return JavaResult::Fail("java.lang.NoSuchMethodError: no method " + m + " taking these arguments");
        }
        return none;
    }

private:
    std::string receiver_, webReceiver_, link_;

    void showWeb() {
        std::vector<WebChoice> choices = {{"SdkWebViewNo", "Back", "no"}, {"SdkWebViewRate", "Rate us", "rateit"}};
        std::string app = Settings::GetString("sdk.plugin.exitPageApp");
        if (!app.empty()) choices.push_back({"SdkWebViewApp", "More games", app});
        choices.push_back({"SdkWebViewClose", "Exit", "close"});
        std::string to = webReceiver_.empty() ? receiver_ : webReceiver_;
        ShowWebPanel(link_, choices, [to](const std::string& answer) { sendTo(to, "WebViewCallback", answer); });
    }
};

class PluginClass : public JavaClassBinding {
public:
    JavaResult New(const JavaArgs& args) override {
        if (!args.empty()) return JavaResult::Fail("java.lang.NoSuchMethodError: MainActivity.<init> takes no arguments");
        return {true, JavaObjectRef(std::make_shared<Plugin>()), {}};
    }
};
}  // namespace

std::shared_ptr<JavaClassBinding> MakeNativePluginClass() { return std::make_shared<PluginClass>(); }

}  // namespace engine::sdk
