#include "engine/sdk/desktop_sdks.h"

#include "engine/platform/platform_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/native_panels.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
const char* const kPluginClass = "com.halvex.nativefunctionalities.MainActivity";

void installAll(bool standIns) {
    admob::MobileAds::Install(standIns ? MakeAdMobStandIn() : nullptr);
    engineads::Advertisement::Install(standIns ? MakeEngineAdsStandIn() : nullptr);
    vungle::Vungle::Install(standIns ? MakeVungleStandIn() : nullptr);
    ironsource::IronSource::Install(standIns ? MakeIronSourceStandIn() : nullptr);
    audience::AudienceNetwork::Install(standIns ? MakeAudienceStandIn() : nullptr);
    applovin::AppLovin::Install(standIns ? MakeAppLovinStandIn() : nullptr);
    facebook::FB::Install(standIns ? MakeFacebookStandIn() : nullptr);
    twitter::Twitter::Install(standIns ? MakeTwitterStandIn() : nullptr);
    gameservice::GameService::Install(standIns ? MakeGameServiceStandIn() : nullptr);
    analytics::GameAnalytics::Install(standIns ? MakeGameAnalyticsStandIn() : nullptr);
    analytics::Crashlytics::Install(standIns ? MakeCrashlyticsStandIn() : nullptr);
    analytics::EngineAnalytics::Install(standIns ? MakeEngineAnalyticsStandIn() : nullptr);
    push::PushService::Install(standIns ? MakePushStandIn() : nullptr);
    if (standIns) JavaRuntime::RegisterClass(kPluginClass, MakeNativePluginClass());
    else JavaRuntime::UnregisterClass(kPluginClass);
}
}  // namespace

void InstallDesktopStandIns() {
    // Answers of an earlier run must not reach this one's objects.
    AnswerQueue::Shutdown();
    AnswerQueue::Install();
    PlatformRecord::Clear();
    JavaRuntime::ClearCalls();
    ClearStartedIntents();
    JavaRuntime::RegisterBuiltinClasses();
    installAll(true);
}

void RemoveDesktopStandIns() {
    AnswerQueue::Shutdown();
    installAll(false);
}

}  // namespace engine::sdk
