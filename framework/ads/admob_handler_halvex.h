#pragma once
// The AdMob adapter: in-game interstitials and rewarded videos for the hub's slots, the
// start-up interstitial shown in "BaseScene", and two banners offered to the screens.
#include <memory>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/platform/admob_sdk.h"
#include "framework/hub/ad_adapter.h"

namespace framework {

enum class RequestPage : std::int32_t { Menu_Page = 0, Game_Page = 1 };

class AdmobHandler_Halvex : public engine::MonoBehaviour, public AdAdapter {
    RR_COMPONENT(AdmobHandler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<AdmobHandler_Halvex> Instance;
    bool isIntialized = false;
    std::string appID;
    std::string InterstitialAdID;
    std::string rewardedVideoAdID;
    std::string BannerAdId;
    std::shared_ptr<engine::admob::InterstitialAd> interstitial;
    std::shared_ptr<engine::admob::BannerView> bannerView;
    std::shared_ptr<engine::admob::BannerView> MiniBannerView;
    std::shared_ptr<engine::admob::RewardBasedVideoAd> rewardBasedVideo;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Initialize();
    void RequestInterstitial(RequestPage requestPage);
    // Whether the interstitial object exists and reports a loaded ad.
    bool IsInterstitialLoaded();
    void ShowInterstialAd();
    void RequestRewardedVideo();
    bool IsRewardedVideoLoaded();
    void ShowRewardedVideo();
    void ShowBannerView();
    bool IsBannerAdAvailable();
    void HideBannerView();
    void ShowMiniBannerView();
    bool IsMiniBannerAdAvailable();
    void HideMiniBannerView();

    ADS AdapterNetwork() const override { return ADS::ADMOB; }
    void AdapterStart() override { Initialize(); }
    void AdapterRequestInterstitial() override { RequestInterstitial(RequestPage::Game_Page); }
    bool AdapterInterstitialReady() override { return IsInterstitialLoaded(); }
    void AdapterShowInterstitial() override { ShowInterstialAd(); }
    void AdapterRequestRewarded() override { RequestRewardedVideo(); }
    void AdapterShowRewarded() override { ShowRewardedVideo(); }

private:
    void LoadInterstitial();
    void DetachInterstitialLoad();
    void DetachRewardedLoad();
    void DetachRewardedShow();
    // SDK callbacks, already on the main thread.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialClosed();
    void HandleRewardedLoaded();
    void HandleRewardedFailedToLoad(const std::string& message);
    void HandleRewarded();
    void HandleRewardedClosed();

    int interLoaded_ = 0, interFailed_ = 0, interClosed_ = 0;
    int rewLoaded_ = 0, rewFailed_ = 0, rewRewarded_ = 0, rewClosed_ = 0;
};

}  // namespace framework
