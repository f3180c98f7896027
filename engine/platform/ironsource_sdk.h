/*
 * Calls go down through the virtual methods, and answers come back through the public event
 * members, so callers subscribe on the same object they call. Agent() reaches the instance kept in
 * the ServiceSlot of this type, Install() hands that slot an implementation, and MakeNull() builds
 * one that never has an ad ready. The events are members of the instance, so handlers belong to
 * the implementation they were added to.
 */
#pragma once
// The ironSource SDK: one agent with interstitial and rewarded-video calls and SDK-wide events.
// Rewarded videos load by themselves once the SDK is started; availability changes are events.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdk_event.h"
#include "engine/platform/service_slot.h"

namespace engine::ironsource {

namespace AdUnits {
inline constexpr const char* REWARDED_VIDEO = "rewardedvideo";
inline constexpr const char* INTERSTITIAL = "interstitial";
inline constexpr const char* BANNER = "banner";
}  // namespace AdUnits

struct IronSourceError {
    int code = 0;
    std::string description;
};
// The defaults already describe a reward of 1 "Virtual Item", so an implementation that fills in
// nothing still sends a complete placement.
struct IronSourcePlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Virtual Item";
    int rewardAmount = 1;
};

class IronSource {
public:
    virtual ~IronSource() = default;
    // Interstitials
    SdkEvent<> onInterstitialAdReadyEvent;
    SdkEvent<IronSourceError> onInterstitialAdLoadFailedEvent;
    SdkEvent<> onInterstitialAdOpenedEvent;
    SdkEvent<> onInterstitialAdShowSucceededEvent;
    SdkEvent<IronSourceError> onInterstitialAdShowFailedEvent;
    SdkEvent<> onInterstitialAdClickedEvent;
    SdkEvent<> onInterstitialAdClosedEvent;
    // Rewarded videos
    SdkEvent<bool> onRewardedVideoAvailabilityChangedEvent;
    SdkEvent<> onRewardedVideoAdOpenedEvent;
    SdkEvent<> onRewardedVideoAdStartedEvent;
    SdkEvent<> onRewardedVideoAdEndedEvent;
    SdkEvent<IronSourcePlacement> onRewardedVideoAdRewardedEvent;  // before the closed event
    SdkEvent<IronSourceError> onRewardedVideoAdShowFailedEvent;
    SdkEvent<> onRewardedVideoAdClosedEvent;

    virtual void init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual void validateIntegration() = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    virtual void showRewardedVideo() = 0;
    virtual void onApplicationPause(bool paused) = 0;

    // The reference carries no ownership, so code that keeps it across an Install() cannot count
    // on it being the installed agent.
    static IronSource& Agent() { return ServiceSlot<IronSource>::Get(); }
    static void Install(std::shared_ptr<IronSource> impl) { ServiceSlot<IronSource>::Install(std::move(impl)); }
    static std::shared_ptr<IronSource> MakeNull();
};

}  // namespace engine::ironsource
