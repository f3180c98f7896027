#pragma once
// The AdMob SDK as the framework's adapter uses it: interstitials, the single rewarded-video
// object and banners. Events may be raised on any thread (see each stand-in's "thread").
#include <memory>
#include <string>

#include "engine/platform/sdk_event.h"
#include "engine/platform/service_slot.h"

namespace engine::admob {

// A default request: no targeting, no extras.
struct AdRequest {};
struct AdFailedToLoadEventArgs {
    std::string Message;
};
struct Reward {
    std::string Type;
    double Amount = 0;
};
struct AdSize {
    int width = 320, height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    SdkEvent<> OnAdLoaded;
    SdkEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
    SdkEvent<> OnAdLeavingApplication;

    virtual const std::string& adUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() = 0;
    // Shows a loaded ad; does nothing when none is loaded. A shown ad is used up.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// The SDK's one rewarded-video object.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    SdkEvent<> OnAdLoaded;
    SdkEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdStarted;
    SdkEvent<Reward> OnAdRewarded;  // the player watched long enough; raised before OnAdClosed
    SdkEvent<> OnAdClosed;
    SdkEvent<> OnAdLeavingApplication;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    SdkEvent<> OnAdLoaded;
    SdkEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool visible() const = 0;
};

// The SDK itself.
class MobileAds {
public:
    virtual ~MobileAds() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // At a custom position: x and y in density-independent pixels from the top left.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, int x, int y) = 0;

    static MobileAds& Get() { return ServiceSlot<MobileAds>::Get(); }
    static void Install(std::shared_ptr<MobileAds> impl) { ServiceSlot<MobileAds>::Install(std::move(impl)); }
    // Never fills: every load fails at once with "no SDK".
    static std::shared_ptr<MobileAds> MakeNull();
};

}  // namespace engine::admob
