#pragma once
// The desktop stand-ins, one maker per service; InstallDesktopStandIns installs them all.
#include <memory>

#include "engine/platform/admob_sdk.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/applovin_sdk.h"
#include "engine/platform/audience_network_sdk.h"
#include "engine/platform/engine_ads_sdk.h"
#include "engine/platform/facebook_sdk.h"
#include "engine/platform/game_service.h"
#include "engine/platform/ironsource_sdk.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/push_sdk.h"
#include "engine/platform/twitter_sdk.h"
#include "engine/platform/vungle_sdk.h"

namespace engine::sdk {

std::shared_ptr<admob::MobileAds> MakeAdMobStandIn();
std::shared_ptr<engineads::Advertisement> MakeEngineAdsStandIn();
std::shared_ptr<vungle::Vungle> MakeVungleStandIn();
std::shared_ptr<ironsource::IronSource> MakeIronSourceStandIn();
std::shared_ptr<audience::AudienceNetwork> MakeAudienceStandIn();
std::shared_ptr<applovin::AppLovin> MakeAppLovinStandIn();
std::shared_ptr<facebook::FB> MakeFacebookStandIn();
std::shared_ptr<twitter::Twitter> MakeTwitterStandIn();
std::shared_ptr<gameservice::GameService> MakeGameServiceStandIn();
std::shared_ptr<analytics::GameAnalytics> MakeGameAnalyticsStandIn();
std::shared_ptr<analytics::Crashlytics> MakeCrashlyticsStandIn();
std::shared_ptr<analytics::EngineAnalytics> MakeEngineAnalyticsStandIn();
std::shared_ptr<push::PushService> MakePushStandIn();
// "com.halvex.nativefunctionalities.MainActivity"
std::shared_ptr<JavaClassBinding> MakeNativePluginClass();

}  // namespace engine::sdk
