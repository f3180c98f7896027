#include "framework/ads/admob_handler_halvex.h"

#include "engine/core/log.h"
#include "framework/ads/ads_support.h"
#include "framework/ads/menu_ad_handler_halvex.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

RR_REGISTER(AdmobHandler_Halvex) {
    r.Field("isIntialized", &AdmobHandler_Halvex::isIntialized);
    r.Field("appID", &AdmobHandler_Halvex::appID);
    r.Field("InterstitialAdID", &AdmobHandler_Halvex::InterstitialAdID);
    r.Field("rewardedVideoAdID", &AdmobHandler_Halvex::rewardedVideoAdID);
    r.Field("BannerAdId", &AdmobHandler_Halvex::BannerAdId);
    r.Op("Initialize", &AdmobHandler_Halvex::Initialize);
    r.Op("ShowInterstialAd", &AdmobHandler_Halvex::ShowInterstialAd);
    r.Op("RequestRewardedVideo", &AdmobHandler_Halvex::RequestRewardedVideo);
    r.Op("ShowRewardedVideo", &AdmobHandler_Halvex::ShowRewardedVideo);
    r.Op("ShowBannerView", &AdmobHandler_Halvex::ShowBannerView);
    r.Op("HideBannerView", &AdmobHandler_Halvex::HideBannerView);
    r.Op("ShowMiniBannerView", &AdmobHandler_Halvex::ShowMiniBannerView);
    r.Op("HideMiniBannerView", &AdmobHandler_Halvex::HideMiniBannerView);
    r.Computed("interstitialLoaded", [](const AdmobHandler_Halvex& a) {
        return a.interstitial && const_cast<engine::admob::InterstitialAd&>(*a.interstitial).IsLoaded();
    });
}

namespace {
constexpr const char* kAdmobHandlerHalvexName = "AdmobHandler_Halvex";
PluginManager* Hub() { return PluginManager::Instance; }
}  // namespace

void AdmobHandler_Halvex::Awake() {
    Instance = this;
    ads::NoteMainThread();
    ads::FillFromSettings(appID, kAdmobHandlerHalvexName, "appID");
    ads::FillFromSettings(InterstitialAdID, kAdmobHandlerHalvexName, "InterstitialAdID");
    ads::FillFromSettings(rewardedVideoAdID, kAdmobHandlerHalvexName, "rewardedVideoAdID");
    ads::FillFromSettings(BannerAdId, kAdmobHandlerHalvexName, "BannerAdId");
}

void AdmobHandler_Halvex::Start() { rewardBasedVideo = engine::admob::MobileAds::Get().RewardBasedVideo(); }

void AdmobHandler_Halvex::OnDestroy() {
    // The SDK objects outlive this component; nothing of ours may be called back afterwards.
    DetachInterstitialLoad();
    if (interstitial) interstitial->OnAdClosed.Remove(interClosed_);
    DetachRewardedLoad();
    DetachRewardedShow();
}

// ---- interstitial --------------------------------------------------------------------------

void AdmobHandler_Halvex::Initialize() {
    // A second start keeps the object and whatever it has loaded.
    if (!interstitial) interstitial = engine::admob::MobileAds::Get().CreateInterstitial(InterstitialAdID);
    const BaseData* config = ads::Config();
    if (config && !config->MenuAds.empty() && config->MenuAds.front() == ADS::ADMOB)
        RequestInterstitial(RequestPage::Menu_Page);
}

bool AdmobHandler_Halvex::IsInterstitialLoaded() { return interstitial && interstitial->IsLoaded(); }

void AdmobHandler_Halvex::RequestInterstitial(RequestPage requestPage) {
    if (!PluginManager::Online()) return;
    PluginManager* hub = Hub();
    if (requestPage == RequestPage::Game_Page) {
        if (!interstitial) {
            // Never started: this network has nothing to load into, so the walk moves on.
            engine::Debug::Log("Admob Request Failed");
            hub->InterstitialFailOver();
            return;
        }
        const BaseData* config = ads::Config();
        const float delay = config ? config->AdsDelay.AdToAdDelay : 0.0f;
        if (!(hub->lastShown > delay)) {
            engine::Debug::Log("Admob Request Still In Delay Time");
            hub->InterstitialFailOver();
            return;
        }
        if (interstitial->IsLoaded()) {
            engine::Debug::Log("Admob Request Loaded");
            hub->LoadedAd = ADS::ADMOB;
            return;
        }
        LoadInterstitial();
        return;
    }
    if (!interstitial || interstitial->IsLoaded()) return;
    LoadInterstitial();
}

void AdmobHandler_Halvex::LoadInterstitial() {
    DetachInterstitialLoad();
    ads::Weak<AdmobHandler_Halvex> self(this);
    interLoaded_ = interstitial->OnAdLoaded.Add([self] {
        ads::OnMain([self] {
            if (AdmobHandler_Halvex* a = self.get()) a->HandleInterstitialLoaded();
        });
    });
    interFailed_ = interstitial->OnAdFailedToLoad.Add([self](engine::admob::AdFailedToLoadEventArgs e) {
        ads::OnMain([self, msg = e.Message] {
            if (AdmobHandler_Halvex* a = self.get()) a->HandleInterstitialFailedToLoad(msg);
        });
    });
    interstitial->LoadAd(engine::admob::AdRequest{});
}

void AdmobHandler_Halvex::DetachInterstitialLoad() {
    if (!interstitial) return;
    interstitial->OnAdLoaded.Remove(interLoaded_);
    interstitial->OnAdFailedToLoad.Remove(interFailed_);
    interLoaded_ = interFailed_ = 0;
}

void AdmobHandler_Halvex::HandleInterstitialLoaded() {
    DetachInterstitialLoad();
    PluginManager* hub = Hub();
    if (!hub) return;
    if (ads::ActiveBuildIndex() == 0) {
        isIntialized = true;
        hub->OnAdmobInitialized();
    }
    // The delay between two AdMob interstitials counts from here.
    hub->lastShown = 0;
    engine::Debug::Log("Admob Request Loaded");
    // An in-game request's answer counts only while the slot still waits for AdMob; the
    // start-up request fills an idle slot.
    if (hub->LoadedAd == ADS::LOADING) hub->InterstitialLoaded(ADS::ADMOB);
    else if (hub->LoadedAd == ADS::NONE || hub->LoadedAd == ADS::NEWREQUEST) hub->LoadedAd = ADS::ADMOB;
}

void AdmobHandler_Halvex::HandleInterstitialFailedToLoad(const std::string& message) {
    DetachInterstitialLoad();
    engine::Debug::Log("Admob Request Failed" + (message.empty() ? std::string() : ": " + message));
    PluginManager* hub = Hub();
    if (!hub) return;
    if (ads::ActiveBuildIndex() == 0) {
        // Start-up only waits for an answer; it never walks on to another network.
        isIntialized = true;
        hub->OnAdmobInitialized();
        return;
    }
    hub->InterstitialFailed(ADS::ADMOB);
}

void AdmobHandler_Halvex::ShowInterstialAd() {
    if (!interstitial) return;
    interstitial->OnAdClosed.Remove(interClosed_);
    ads::Weak<AdmobHandler_Halvex> self(this);
    interClosed_ = interstitial->OnAdClosed.Add([self] {
        ads::OnMain([self] {
            if (AdmobHandler_Halvex* a = self.get()) a->HandleInterstitialClosed();
        });
    });
    interstitial->Show();
}

void AdmobHandler_Halvex::HandleInterstitialClosed() {
    if (interstitial) interstitial->OnAdClosed.Remove(interClosed_);
    interClosed_ = 0;
    if (!ads::InBaseScene()) return;
    // The start-up interstitial is closed: on into the game.
    MainThread::Call(Func([] {
        ads::LoadFrameworkData();
        MenuAdHandler_Halvex::LoadNextScene();
    }));
}

// ---- rewarded video ------------------------------------------------------------------------

void AdmobHandler_Halvex::RequestRewardedVideo() {
    if (!rewardBasedVideo) rewardBasedVideo = engine::admob::MobileAds::Get().RewardBasedVideo();
    PluginManager* hub = Hub();
    if (!hub) return;
    DetachRewardedLoad();
    ads::Weak<AdmobHandler_Halvex> self(this);
    rewLoaded_ = rewardBasedVideo->OnAdLoaded.Add([self] {
        ads::OnMain([self] {
            if (AdmobHandler_Halvex* a = self.get()) a->HandleRewardedLoaded();
        });
    });
    rewFailed_ = rewardBasedVideo->OnAdFailedToLoad.Add([self](engine::admob::AdFailedToLoadEventArgs e) {
        ads::OnMain([self, msg = e.Message] {
            if (AdmobHandler_Halvex* a = self.get()) a->HandleRewardedFailedToLoad(msg);
        });
    });
    if (rewardBasedVideo->IsLoaded()) {
        engine::Debug::Log("Admob Rewarded Video Request Loaded");
        hub->LoadedRewardedAd = ADS::ADMOB;
        return;
    }
    rewardBasedVideo->LoadAd(engine::admob::AdRequest{}, rewardedVideoAdID);
}

bool AdmobHandler_Halvex::IsRewardedVideoLoaded() { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void AdmobHandler_Halvex::ShowRewardedVideo() {
    if (!rewardBasedVideo) return;
    DetachRewardedShow();
    ads::Weak<AdmobHandler_Halvex> self(this);
    rewRewarded_ = rewardBasedVideo->OnAdRewarded.Add([self](engine::admob::Reward) {
        ads::OnMain([self] {
            if (AdmobHandler_Halvex* a = self.get()) a->HandleRewarded();
        });
    });
    rewClosed_ = rewardBasedVideo->OnAdClosed.Add([self] {
        ads::OnMain([self] {
            if (AdmobHandler_Halvex* a = self.get()) a->HandleRewardedClosed();
        });
    });
    rewardBasedVideo->Show();
}

void AdmobHandler_Halvex::DetachRewardedLoad() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->OnAdLoaded.Remove(rewLoaded_);
    rewardBasedVideo->OnAdFailedToLoad.Remove(rewFailed_);
    rewLoaded_ = rewFailed_ = 0;
}

void AdmobHandler_Halvex::DetachRewardedShow() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->OnAdRewarded.Remove(rewRewarded_);
    rewardBasedVideo->OnAdClosed.Remove(rewClosed_);
    rewRewarded_ = rewClosed_ = 0;
}

void AdmobHandler_Halvex::HandleRewardedLoaded() {
    DetachRewardedLoad();
    engine::Debug::Log("Admob Rewarded Video Request Loaded");
    if (PluginManager* hub = Hub()) hub->RewardedLoaded(ADS::ADMOB);
}

void AdmobHandler_Halvex::HandleRewardedFailedToLoad(const std::string& message) {
    DetachRewardedLoad();
    engine::Debug::Log("Admob Rewarded Video Request Failed" + (message.empty() ? std::string() : ": " + message));
    if (PluginManager* hub = Hub()) hub->RewardedFailed(ADS::ADMOB);
}

void AdmobHandler_Halvex::HandleRewarded() {
    // Once the reward is paid the close that follows reports nothing more.
    const bool pending = rewRewarded_ != 0;
    DetachRewardedShow();
    if (!pending) return;
    if (PluginManager* hub = Hub()) hub->OnRewardedVideoFinished();
}

void AdmobHandler_Halvex::HandleRewardedClosed() {
    // A close queued before the reward's detach took effect is not a second report.
    if (rewClosed_ == 0) return;
    DetachRewardedShow();
    PluginManager* hub = Hub();
    if (!hub) return;
    hub->LoadedRewardedAd = ADS::NONE;
    hub->RequestRewardedVideoAd();
    hub->OnRewardVideoMiddleClosed();
}

// ---- banners -------------------------------------------------------------------------------

bool AdmobHandler_Halvex::IsBannerAdAvailable() {
    const BaseData* config = ads::Config();
    return PluginManager::Online() && config && config->isBannerAdAvailable;
}

bool AdmobHandler_Halvex::IsMiniBannerAdAvailable() {
    const BaseData* config = ads::Config();
    return PluginManager::Online() && config && config->isMiniBannerAdAvailable;
}

void AdmobHandler_Halvex::ShowBannerView() {
    if (!IsBannerAdAvailable()) return;
    if (bannerView) {
        bannerView->Show();
        return;
    }
    bannerView = engine::admob::MobileAds::Get().CreateBanner(BannerAdId, engine::admob::AdSize::MediumRectangle(), 20000, 55);
    bannerView->LoadAd(engine::admob::AdRequest{});
}

void AdmobHandler_Halvex::HideBannerView() {
    if (bannerView) bannerView->Hide();
}

void AdmobHandler_Halvex::ShowMiniBannerView() {
    if (!IsMiniBannerAdAvailable()) return;
    if (MiniBannerView) {
        MiniBannerView->Show();
        return;
    }
    MiniBannerView = engine::admob::MobileAds::Get().CreateBanner(BannerAdId, engine::admob::AdSize::Banner(),
                                                                  engine::admob::AdPosition::Bottom);
    MiniBannerView->LoadAd(engine::admob::AdRequest{});
}

void AdmobHandler_Halvex::HideMiniBannerView() {
    if (MiniBannerView) MiniBannerView->Hide();
}

}  // namespace framework
