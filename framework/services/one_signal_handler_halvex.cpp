#include "framework/services/one_signal_handler_halvex.h"

#include "engine/platform/application.h"
#include "engine/platform/push_sdk.h"
#include "engine/platform/settings.h"

namespace framework {

RR_REGISTER(OneSignalHandler_Halvex) { r.Field("OneSignalID", &OneSignalHandler_Halvex::OneSignalID); }

void OneSignalHandler_Halvex::Start() {
    if (engine::Application::deviceModel().find("LAVA") != std::string::npos) return;
    if (OneSignalID.empty()) OneSignalID = engine::Settings::GetString("services.oneSignalId");
    engine::push::PushService& push = engine::push::PushService::Get();
    push.SetLogLevel(engine::push::LogLevel::VERBOSE, engine::push::LogLevel::NONE);
    push.SetRequiresUserPrivacyConsent(requiresUserPrivacyConsent);
    push.StartInit(OneSignalID);
    push.EndInit();
    push.SetInFocusDisplaying(engine::push::InFocusDisplay::Notification);
}

}  // namespace framework
