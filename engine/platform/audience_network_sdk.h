#pragma once
// The Facebook Audience Network SDK: an interstitial and a rewarded-video object per placement.
// An object loads one ad; after Dispose it answers nothing.
#include <memory>
#include <string>

#include "engine/platform/sdk_event.h"
#include "engine/platform/service_slot.h"

namespace engine {
class GameObject;
}

namespace engine::audience {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    SdkEvent<> InterstitialAdDidLoad;
    SdkEvent<std::string> InterstitialAdDidFailWithError;
    SdkEvent<> InterstitialAdWillLogImpression;
    SdkEvent<> InterstitialAdDidClick;
    SdkEvent<> InterstitialAdDidClose;
    // The ad's screen went away without a close (the app was sent to the background).
    SdkEvent<> InterstitialAdActivityDestroyed;

    virtual const std::string& placementId() const = 0;
    // Ties the ad to the scene object that owns it.
    virtual void Register(GameObject* owner) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsValid() = 0;  // loaded and not yet shown
    virtual bool Show() = 0;     // false when nothing is loaded
    virtual void Dispose() = 0;
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    SdkEvent<> RewardedVideoAdDidLoad;
    SdkEvent<std::string> RewardedVideoAdDidFailWithError;
    SdkEvent<> RewardedVideoAdWillLogImpression;
    SdkEvent<> RewardedVideoAdDidClick;
    SdkEvent<> RewardedVideoAdComplete;     // played to the end
    SdkEvent<> RewardedVideoAdDidSucceed;   // the reward was validated by the server
    SdkEvent<> RewardedVideoAdDidFail;      // not validated, or no answer from the server
    SdkEvent<> RewardedVideoAdDidClose;
    SdkEvent<> RewardedVideoAdActivityDestroyed;

    virtual const std::string& placementId() const = 0;
    virtual void Register(GameObject* owner) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsValid() = 0;
    virtual bool Show() = 0;
    virtual void Dispose() = 0;
};

class AudienceNetwork {
public:
    virtual ~AudienceNetwork() = default;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& placementId) = 0;
    virtual std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& placementId) = 0;

    static AudienceNetwork& Get() { return ServiceSlot<AudienceNetwork>::Get(); }
    static void Install(std::shared_ptr<AudienceNetwork> impl) { ServiceSlot<AudienceNetwork>::Install(std::move(impl)); }
    static std::shared_ptr<AudienceNetwork> MakeNull();
};

}  // namespace engine::audience
