/*
 * Forwards the game's ad calls to PluginManager. Each method looks the hub up anew, so the
 * installed object keeps no pointer that could outlive the hub.
 */
#include "framework/hub/hub_ad_service.h"

#include <memory>

#include "contract/ad_service.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

namespace {

using contract::AdFormat;
using contract::AdMoment;
using contract::AdPlacement;

PluginManager* LiveHub() { return PluginManager::Instance.isLive() ? PluginManager::Instance.get() : nullptr; }

class HubAdService final : public contract::AdService {
public:
    void Request(AdFormat format) override {
        PluginManager* hub = LiveHub();
        if (!hub) return;
        if (format == AdFormat::Interstitial) hub->RequestInterstitial();
        else hub->RequestRewardedVideoAd();
    }

    void ShowRewarded(AdPlacement placement, std::function<void()> onDone) override {
        // Without a hub onDone is dropped uncalled, so a caller cannot count on it as a completion
        // signal.
        if (PluginManager* hub = LiveHub()) hub->ShowRewardedVideoAd(placement, std::move(onDone));
    }

    void ShowInterstitial(AdMoment moment) override {
        PluginManager* hub = LiveHub();
        if (!hub) return;
        // There is no default branch: a moment added to AdMoment shows nothing until it gets a
        // case here.
        switch (moment) {
            case AdMoment::Station: hub->ShowInterstialAd(); break;
            case AdMoment::LevelFailed: hub->ShowLevelFailedInterstitialAd(); break;
            case AdMoment::LevelCompleted: hub->ShowLevelCompletedInterstitialAd(); break;
        }
    }
};

}  // namespace

void InstallHubAdService() { contract::AdService::Install(std::make_shared<HubAdService>()); }

}  // namespace framework
