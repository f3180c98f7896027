#include "framework/ads/app_lovin_ads_handler.h"

#include "engine/core/log.h"
#include "engine/platform/applovin_sdk.h"
#include "framework/ads/ads_support.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

RR_REGISTER(AppLovinAdsHandler) {
    r.Field("SDK_KEY", &AppLovinAdsHandler::SDK_KEY);
    r.Field("InterstitialZoneID", &AppLovinAdsHandler::InterstitialZoneID);
    r.Field("RewardedZoneID", &AppLovinAdsHandler::RewardedZoneID);
    r.Field("IsPreloadingInterstitial", &AppLovinAdsHandler::IsPreloadingInterstitial);
    r.Field("IsPreloadingRewardedVideo", &AppLovinAdsHandler::IsPreloadingRewardedVideo);
    r.Op("ShowInterstitial", &AppLovinAdsHandler::ShowInterstitial);
    r.Op("ShowRewardedVideoAd", &AppLovinAdsHandler::ShowRewardedVideoAd);
    r.Op("onAppLovinEventReceived", &AppLovinAdsHandler::onAppLovinEventReceived);
}

namespace {
using engine::applovin::AppLovin;
constexpr const char* kAppLovinAdsHandlerName = "AppLovinAdsHandler";
}  // namespace

void AppLovinAdsHandler::Awake() {
    Instance = this;
    ads::NoteMainThread();
    ads::FillFromSettings(SDK_KEY, kAppLovinAdsHandlerName, "SDK_KEY");
    ads::FillFromSettings(InterstitialZoneID, kAppLovinAdsHandlerName, "InterstitialZoneID");
    ads::FillFromSettings(RewardedZoneID, kAppLovinAdsHandlerName, "RewardedZoneID");
}

void AppLovinAdsHandler::Start() {
    AppLovin& sdk = AppLovin::Get();
    sdk.SetSdkKey(SDK_KEY);
    sdk.InitializeSdk();
    sdk.SetTestAdsEnabled("false");
    sdk.SetAdListener("PluginManager");
}

void AppLovinAdsHandler::RequestInterstitial() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    AppLovin& sdk = AppLovin::Get();
    if (sdk.HasPreloadedInterstitial()) {
        IsPreloadingInterstitial = false;
        hub->LoadedAd = ADS::APPLOVIN;
        return;
    }
    IsPreloadingInterstitial = true;
    sdk.PreloadInterstitial();
}

bool AppLovinAdsHandler::AdapterInterstitialReady() { return AppLovin::Get().HasPreloadedInterstitial(); }

void AppLovinAdsHandler::ShowInterstitial() { AppLovin::Get().ShowInterstitial(); }

void AppLovinAdsHandler::RequestRewardedAd() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    AppLovin& sdk = AppLovin::Get();
    if (sdk.IsIncentInterstitialReady()) {
        IsPreloadingRewardedVideo = false;
        hub->LoadedRewardedAd = ADS::APPLOVIN;
        return;
    }
    IsPreloadingRewardedVideo = true;
    sdk.LoadRewardedInterstitial();
}

void AppLovinAdsHandler::ShowRewardedVideoAd() { AppLovin::Get().ShowRewardedInterstitial(); }

void AppLovinAdsHandler::onAppLovinEventReceived(const std::string& ev) {
    engine::Debug::Log("AppLovin Event:::::::::::::" + ev);
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    const bool failed = ev == engine::applovin::LOADFAILED;
    if (IsPreloadingInterstitial && (ev == engine::applovin::LOADEDINTER || failed)) {
        // A failure while both loads are pending is taken as the interstitial's.
        IsPreloadingInterstitial = false;
        if (failed) hub->InterstitialFailed(ADS::APPLOVIN);
        else hub->InterstitialLoaded(ADS::APPLOVIN);
        return;
    }
    if (IsPreloadingRewardedVideo && (ev == engine::applovin::LOADEDREWARDED || failed)) {
        IsPreloadingRewardedVideo = false;
        if (failed) hub->RewardedFailed(ADS::APPLOVIN);
        else hub->RewardedLoaded(ADS::APPLOVIN);
        return;
    }
    if (ev == engine::applovin::REWARDAPPROVED) hub->OnRewardedVideoFinished();
}

}  // namespace framework
