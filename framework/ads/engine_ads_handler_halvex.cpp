#include "framework/ads/engine_ads_handler_halvex.h"

#include "engine/core/log.h"
#include "engine/platform/engine_ads_sdk.h"
#include "framework/ads/ads_support.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

RR_REGISTER(EngineAdsHandler_Halvex) {
    r.Field("AdID", &EngineAdsHandler_Halvex::AdID);
    r.Field("testMode", &EngineAdsHandler_Halvex::testMode);
    r.Field("isIntialized", &EngineAdsHandler_Halvex::isIntialized);
    r.Op("Initialize", &EngineAdsHandler_Halvex::Initialize);
    r.Op("ShowVideoAd", &EngineAdsHandler_Halvex::ShowVideoAd);
    r.Op("ShowRewardedVideo", &EngineAdsHandler_Halvex::ShowRewardedVideo);
}

namespace {
using engine::engineads::Advertisement;
using engine::engineads::ShowResult;
constexpr const char* kEngineAdsHandlerHalvexName = "EngineAdsHandler_Halvex";
}  // namespace

void EngineAdsHandler_Halvex::Awake() {
    Instance = this;
    ads::NoteMainThread();
    ads::FillFromSettings(AdID, kEngineAdsHandlerHalvexName, "AdID");
    ads::FillFromSettings(testMode, kEngineAdsHandlerHalvexName, "testMode");
}

void EngineAdsHandler_Halvex::Initialize() {
    Advertisement& sdk = Advertisement::Get();
    if (sdk.isSupported() && !sdk.isInitialized()) sdk.Initialize(AdID, testMode);
    isIntialized = true;
}

void EngineAdsHandler_Halvex::RequestInterstitial() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    if (Advertisement::Get().IsReady(SKIPPABLE_VIDEO)) hub->LoadedAd = ADS::ENGINE;
    else hub->InterstitialFailOver();
}

bool EngineAdsHandler_Halvex::AdapterInterstitialReady() { return Advertisement::Get().IsReady(SKIPPABLE_VIDEO); }

void EngineAdsHandler_Halvex::ShowVideoAd() { Advertisement::Get().Show(SKIPPABLE_VIDEO); }

void EngineAdsHandler_Halvex::RequestRewardedVideo() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    if (Advertisement::Get().IsReady(REWARDED_VIDEO)) hub->LoadedRewardedAd = ADS::ENGINE;
    else hub->RewardedFailOver();
}

void EngineAdsHandler_Halvex::ShowRewardedVideo() {
    engine::engineads::ShowOptions options;
    options.resultCallback = [](ShowResult result) {
        ads::OnMain([result] {
            PluginManager* hub = PluginManager::Instance;
            if (!hub) return;
            switch (result) {
                case ShowResult::Finished: hub->OnRewardedVideoFinished(); break;
                case ShowResult::Skipped: hub->OnRewardVideoMiddleClosed(); break;
                case ShowResult::Failed: engine::Debug::Log("Engine rewarded video failed to show"); break;
            }
        });
    };
    Advertisement::Get().Show(REWARDED_VIDEO, options);
}

}  // namespace framework
