#pragma once
// The Vungle adapter: two placements (rewarded and skippable) started together; loads are
// answered by the SDK's playable event for the placement.
#include <set>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/hub/ad_adapter.h"

namespace framework {

class VungleAdHandler_Halvex : public engine::MonoBehaviour, public AdAdapter {
    RR_COMPONENT(VungleAdHandler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<VungleAdHandler_Halvex> Instance;
    std::string RewardedVideoPlacementID;
    std::string SkippableAdPlacementID;
    bool isInitialized = false;
    std::string appID;
    bool InterstialIsLoaded = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Initialize();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void ShowRewardedVideo();
    void LoadAd(const std::string& placementID);
    void ShowAd(const std::string& placementID);
    void adPlayableEvent(const std::string& placementID, bool playable);

    ADS AdapterNetwork() const override { return ADS::VUNGLE; }
    void AdapterStart() override { Initialize(); }
    void AdapterRequestInterstitial() override { RequestInterstitial(); }
    bool AdapterInterstitialReady() override { return InterstialIsLoaded; }
    void AdapterShowInterstitial() override;
    void AdapterRequestRewarded() override { RequestRewardedVideo(); }
    void AdapterShowRewarded() override { ShowRewardedVideo(); }

private:
    void OnAdFinished(const std::string& placementID, bool completedView);
    int initHandler_ = 0, playableHandler_ = 0, finishedHandler_ = 0;
    // Placements with a load waiting for its playable answer; the handler stays attached
    // until every one of them has answered, so one answer never swallows the other.
    std::set<std::string> pendingLoads_;
};

}  // namespace framework
