#pragma once
// The ironSource adapter: interstitials loaded on request, rewarded videos that the SDK keeps
// loaded by itself; the reward is paid when the video closes after the SDK granted it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/hub/ad_adapter.h"

namespace engine::ironsource {
class IronSource;
}

namespace framework {

class IronSourceHandler : public engine::MonoBehaviour, public AdAdapter {
    RR_COMPONENT(IronSourceHandler, engine::MonoBehaviour)
public:
    std::string App_ID;
    static inline engine::StaticInstance<IronSourceHandler> Instance;
    bool isInitialized = false;
    bool isRewardAvailable = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Initialize();
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewardedVideo();
    void ShowRewardedVideo();

    ADS AdapterNetwork() const override { return ADS::IRONSOURCE; }
    void AdapterStart() override { Initialize(); }
    void AdapterRequestInterstitial() override { RequestInterstitial(); }
    bool AdapterInterstitialReady() override;
    void AdapterShowInterstitial() override { ShowInterstitial(); }
    void AdapterRequestRewarded() override { RequestRewardedVideo(); }
    void AdapterShowRewarded() override { ShowRewardedVideo(); }

private:
    // SDK events, on the main thread.
    void InterstitialReady();
    void InterstitialLoadFailed(const std::string& description);
    void RewardedVideoRewarded();
    void RewardedVideoClosed();
    // A ready or failed event answers our request only while one is out; the SDK's own
    // reloads must not write into a slot another network is filling.
    bool interstitialRequested_ = false;
    // Each SDK event this handler listens to, and how to stop listening.
    std::vector<std::function<void(engine::ironsource::IronSource&)>> detach_;
};

}  // namespace framework
