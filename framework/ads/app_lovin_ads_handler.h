#pragma once
// The AppLovin adapter. Its SDK answers with named messages "onAppLovinEventReceived" to the
// object "PluginManager", which this component sits on.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/hub/ad_adapter.h"

namespace framework {

class AppLovinAdsHandler : public engine::MonoBehaviour, public AdAdapter {
    RR_COMPONENT(AppLovinAdsHandler, engine::MonoBehaviour)
public:
    std::string SDK_KEY;
    std::string InterstitialZoneID;
    std::string RewardedZoneID;
    bool IsPreloadingInterstitial = false;
    bool IsPreloadingRewardedVideo = false;
    static inline engine::StaticInstance<AppLovinAdsHandler> Instance;

    void Awake() override;
    void Start() override;

    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewardedAd();
    void ShowRewardedVideoAd();
    void onAppLovinEventReceived(const std::string& ev);

    ADS AdapterNetwork() const override { return ADS::APPLOVIN; }
    // The SDK starts itself when this component starts.
    void AdapterStart() override {}
    void AdapterRequestInterstitial() override { RequestInterstitial(); }
    bool AdapterInterstitialReady() override;
    void AdapterShowInterstitial() override { ShowInterstitial(); }
    void AdapterRequestRewarded() override { RequestRewardedAd(); }
    void AdapterShowRewarded() override { ShowRewardedVideoAd(); }
};

}  // namespace framework
