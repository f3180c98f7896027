#pragma once
// The adapter of the engine maker's ad network: placements that are ready or not, nothing to
// load; a placement that is not ready counts as a failure of this network at once.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/hub/ad_adapter.h"

namespace framework {

class EngineAdsHandler_Halvex : public engine::MonoBehaviour, public AdAdapter {
    RR_COMPONENT(EngineAdsHandler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<EngineAdsHandler_Halvex> Instance;
    std::string AdID;
    static inline const std::string REWARDED_VIDEO = "rewardedVideo";
    static inline const std::string SKIPPABLE_VIDEO = "video";
    bool testMode = false;
    bool isIntialized = false;

    void Awake() override;

    void Initialize();
    void RequestInterstitial();
    void ShowVideoAd();
    void RequestRewardedVideo();
    void ShowRewardedVideo();

    ADS AdapterNetwork() const override { return ADS::ENGINE; }
    void AdapterStart() override { Initialize(); }
    void AdapterRequestInterstitial() override { RequestInterstitial(); }
    bool AdapterInterstitialReady() override;
    void AdapterShowInterstitial() override { ShowVideoAd(); }
    void AdapterRequestRewarded() override { RequestRewardedVideo(); }
    void AdapterShowRewarded() override { ShowRewardedVideo(); }
};

}  // namespace framework
