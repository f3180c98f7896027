#include "framework/services/share1.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/settings.h"
#include "framework/services/halvex_lib_handler_halvex.h"

namespace framework {

RR_REGISTER(Share1) {
    r.Op("ShareFb", &Share1::ShareFb);
    r.Op("ShareWhatsApp", &Share1::ShareWhatsApp);
    r.Op("ShareNow", &Share1::ShareNow);
}

std::string Share1::subject() {
    return engine::Settings::GetString("services.gameTitle", engine::Application::productName());
}

std::string Share1::body() { return HalvexLibHandler_Halvex::StorePageLink(); }

namespace {

// An ACTION_SEND intent of plain text; without a package the system asks which app to use.
void StartShare(const std::string& package) {
    engine::AndroidJavaClass intentClass("android.content.Intent");
    engine::AndroidJavaObject intent("android.content.Intent");
    intent.Call("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intent.Call("setType", "text/plain");
    if (!package.empty()) intent.Call("setPackage", package);
    intent.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), Share1::subject());
    intent.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), Share1::body());
    engine::AndroidJavaObject activity(engine::JavaRuntime::currentActivity());
    activity.Call("startActivity", intent.ref());
}

}  // namespace

void Share1::ShareFb() {
    engine::Debug::Log("facebook");
    StartShare("com.facebook.katana");
}

void Share1::ShareWhatsApp() {
    engine::Debug::Log("WhatsappShare");
    StartShare("");
}

}  // namespace framework
