#pragma once
// The Audience Network adapter: one interstitial and one rewarded-video object per placement.
// An object serves one ad; after its close it is released and the next request makes a new one.
#include <memory>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/platform/audience_network_sdk.h"
#include "framework/hub/ad_adapter.h"

namespace framework {

class FacebookAdsHandler : public engine::MonoBehaviour, public AdAdapter {
    RR_COMPONENT(FacebookAdsHandler, engine::MonoBehaviour)
public:
    std::shared_ptr<engine::audience::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::audience::RewardedVideoAd> rewardedVideoAd;
    std::string interstitial_placement_id;
    std::string rewarded_placement_id;
    bool isLoaded = false;
    bool isRewardedLoaded = false;
    bool didClose = false;
    static inline engine::StaticInstance<FacebookAdsHandler> Instance;

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewardedVideo();
    void ShowRewardedVideo();

    ADS AdapterNetwork() const override { return ADS::FACEBOOK; }
    void AdapterStart() override { Initialize(); }
    void AdapterRequestInterstitial() override { RequestInterstitial(); }
    bool AdapterInterstitialReady() override { return isLoaded; }
    void AdapterShowInterstitial() override { ShowInterstitial(); }
    void AdapterRequestRewarded() override { RequestRewardedVideo(); }
    void AdapterShowRewarded() override { ShowRewardedVideo(); }

private:
    void CreateInterstitial();
    void CreateRewardedVideo();
    void ReleaseInterstitial();
    void ReleaseRewardedVideo();
    // The shown rewarded video and whether the server answered its validation before the close.
    bool showingRewarded_ = false;
    bool validationAnswered_ = false;
};

}  // namespace framework
