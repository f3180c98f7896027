#include "framework/ads/vungle_ad_handler_halvex.h"

#include "engine/core/log.h"
#include "engine/platform/vungle_sdk.h"
#include "framework/ads/ads_support.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

RR_REGISTER(VungleAdHandler_Halvex) {
    r.Field("RewardedVideoPlacementID", &VungleAdHandler_Halvex::RewardedVideoPlacementID);
    r.Field("SkippableAdPlacementID", &VungleAdHandler_Halvex::SkippableAdPlacementID);
    r.Field("isInitialized", &VungleAdHandler_Halvex::isInitialized);
    r.Field("appID", &VungleAdHandler_Halvex::appID);
    r.Field("InterstialIsLoaded", &VungleAdHandler_Halvex::InterstialIsLoaded);
    r.Op("Initialize", &VungleAdHandler_Halvex::Initialize);
    r.Op("ShowRewardedVideo", &VungleAdHandler_Halvex::ShowRewardedVideo);
}

namespace {
using engine::vungle::Vungle;
constexpr const char* kVungleAdHandlerHalvexName = "VungleAdHandler_Halvex";
}  // namespace

void VungleAdHandler_Halvex::Awake() {
    Instance = this;
    ads::NoteMainThread();
    ads::FillFromSettings(RewardedVideoPlacementID, kVungleAdHandlerHalvexName, "RewardedVideoPlacementID");
    ads::FillFromSettings(SkippableAdPlacementID, kVungleAdHandlerHalvexName, "SkippableAdPlacementID");
    ads::FillFromSettings(appID, kVungleAdHandlerHalvexName, "appID");
}

void VungleAdHandler_Halvex::OnDestroy() {
    Vungle& sdk = Vungle::Get();
    sdk.onInitializeEvent.Remove(initHandler_);
    sdk.adPlayableEvent.Remove(playableHandler_);
    sdk.onAdFinishedEvent.Remove(finishedHandler_);
}

void VungleAdHandler_Halvex::OnApplicationPause(bool paused) {
    if (paused) Vungle::Get().onPause();
    else Vungle::Get().onResume();
}

void VungleAdHandler_Halvex::Initialize() {
    Vungle& sdk = Vungle::Get();
    ads::Weak<VungleAdHandler_Halvex> self(this);
    if (!initHandler_)
        initHandler_ = sdk.onInitializeEvent.Add([self] {
            ads::OnMain([self] {
                if (VungleAdHandler_Halvex* v = self.get()) v->isInitialized = true;
            });
        });
    if (!finishedHandler_)
        finishedHandler_ = sdk.onAdFinishedEvent.Add([self](std::string id, engine::vungle::AdFinishedEventArgs e) {
            ads::OnMain([self, id, done = e.IsCompletedView] {
                if (VungleAdHandler_Halvex* v = self.get()) v->OnAdFinished(id, done);
            });
        });
    sdk.init(appID, {RewardedVideoPlacementID, SkippableAdPlacementID});
}

void VungleAdHandler_Halvex::RequestInterstitial() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub || !hub->isInternetAvailable) return;
    if (Vungle::Get().isAdvertAvailable(SkippableAdPlacementID)) {
        hub->LoadedAd = ADS::VUNGLE;
        InterstialIsLoaded = true;
        engine::Debug::Log("Vungle Ad Loaded");
        return;
    }
    LoadAd(SkippableAdPlacementID);
}

void VungleAdHandler_Halvex::RequestRewardedVideo() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    if (Vungle::Get().isAdvertAvailable(RewardedVideoPlacementID)) {
        hub->LoadedRewardedAd = ADS::VUNGLE;
        return;
    }
    LoadAd(RewardedVideoPlacementID);
}

void VungleAdHandler_Halvex::LoadAd(const std::string& placementID) {
    Vungle& sdk = Vungle::Get();
    if (!playableHandler_) {
        ads::Weak<VungleAdHandler_Halvex> self(this);
        playableHandler_ = sdk.adPlayableEvent.Add([self](std::string id, bool playable) {
            ads::OnMain([self, id, playable] {
                if (VungleAdHandler_Halvex* v = self.get()) v->adPlayableEvent(id, playable);
            });
        });
    }
    pendingLoads_.insert(placementID);
    sdk.loadAd(placementID);
}

void VungleAdHandler_Halvex::ShowAd(const std::string& placementID) { Vungle::Get().playAd(placementID); }

void VungleAdHandler_Halvex::ShowRewardedVideo() { ShowAd(RewardedVideoPlacementID); }

void VungleAdHandler_Halvex::AdapterShowInterstitial() {
    InterstialIsLoaded = false;
    ShowAd(SkippableAdPlacementID);
}

void VungleAdHandler_Halvex::adPlayableEvent(const std::string& placementID, bool playable) {
    // The SDK also reports placements it refreshed by itself; only answers to our loads count.
    if (!pendingLoads_.erase(placementID)) return;
    if (pendingLoads_.empty()) {
        Vungle::Get().adPlayableEvent.Remove(playableHandler_);
        playableHandler_ = 0;
    }
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    if (placementID == SkippableAdPlacementID) {
        if (playable) {
            engine::Debug::Log("Vungle Request Loaded");
            hub->InterstitialLoaded(ADS::VUNGLE);
        } else {
            engine::Debug::Log("Vungle Request Failed");
            hub->InterstitialFailed(ADS::VUNGLE);
        }
        InterstialIsLoaded = playable;
    } else if (placementID == RewardedVideoPlacementID) {
        if (playable) {
            engine::Debug::Log("Vungle Rewarded Ad Loaded");
            hub->RewardedLoaded(ADS::VUNGLE);
        } else {
            engine::Debug::Log("Vungle Rewarded Ad Failed");
            hub->RewardedFailed(ADS::VUNGLE);
        }
    }
}

void VungleAdHandler_Halvex::OnAdFinished(const std::string& placementID, bool completedView) {
    if (placementID != RewardedVideoPlacementID) return;
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    if (completedView) hub->OnRewardedVideoFinished();
    else hub->OnRewardVideoMiddleClosed();
}

}  // namespace framework
