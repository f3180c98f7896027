#include "framework/ads/facebook_ads_handler.h"

#include "engine/core/log.h"
#include "framework/ads/ads_support.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

RR_REGISTER(FacebookAdsHandler) {
    r.Field("interstitial_placement_id", &FacebookAdsHandler::interstitial_placement_id);
    r.Field("rewarded_placement_id", &FacebookAdsHandler::rewarded_placement_id);
    r.Field("isLoaded", &FacebookAdsHandler::isLoaded);
    r.Field("isRewardedLoaded", &FacebookAdsHandler::isRewardedLoaded);
    r.Field("didClose", &FacebookAdsHandler::didClose);
    r.Op("Initialize", &FacebookAdsHandler::Initialize);
    r.Op("ShowInterstitial", &FacebookAdsHandler::ShowInterstitial);
    r.Op("ShowRewardedVideo", &FacebookAdsHandler::ShowRewardedVideo);
}

namespace {
using engine::audience::AudienceNetwork;
constexpr const char* kFacebookAdsHandlerName = "FacebookAdsHandler";
PluginManager* FacebookHub() { return PluginManager::Instance; }

// Wraps an SDK callback so it runs on the main thread, and only while the adapter and the ad
// object it was attached to are both still current.
template <class Ad, class Fn>
auto Guarded(ads::Weak<FacebookAdsHandler> self, std::weak_ptr<Ad> ad, Fn fn) {
    return [self, ad, fn] {
        ads::OnMain([self, ad, fn] {
            FacebookAdsHandler* h = self.get();
            if (h) fn(*h, ad.lock());
        });
    };
}
}  // namespace

void FacebookAdsHandler::Awake() {
    Instance = this;
    ads::NoteMainThread();
    ads::FillFromSettings(interstitial_placement_id, kFacebookAdsHandlerName, "interstitial_placement_id");
    ads::FillFromSettings(rewarded_placement_id, kFacebookAdsHandlerName, "rewarded_placement_id");
}

void FacebookAdsHandler::OnDestroy() {
    ReleaseInterstitial();
    ReleaseRewardedVideo();
}

void FacebookAdsHandler::Initialize() {
    if (!interstitialAd) CreateInterstitial();
    if (!rewardedVideoAd) CreateRewardedVideo();
}

void FacebookAdsHandler::CreateInterstitial() {
    auto ad = AudienceNetwork::Get().CreateInterstitial(interstitial_placement_id);
    interstitialAd = ad;
    ad->Register(gameObject());
    ads::Weak<FacebookAdsHandler> self(this);
    std::weak_ptr<engine::audience::InterstitialAd> weak = ad;
    using Ptr = std::shared_ptr<engine::audience::InterstitialAd>;
    ad->InterstitialAdDidLoad.Add(Guarded(self, weak, [](FacebookAdsHandler& h, Ptr a) {
        if (!a || a != h.interstitialAd) return;
        engine::Debug::Log("Interstitial ad loaded.");
        h.didClose = false;
        h.isLoaded = true;
        if (PluginManager* hub = FacebookHub()) hub->InterstitialLoaded(ADS::FACEBOOK);
    }));
    ad->InterstitialAdDidFailWithError.Add([self, weak](std::string error) {
        ads::OnMain([self, weak, error] {
            FacebookAdsHandler* h = self.get();
            Ptr a = weak.lock();
            if (!h || !a || a != h->interstitialAd) return;
            engine::Debug::Log("Facebook Interstitial ad failed to load with error: " + error);
            if (PluginManager* hub = FacebookHub()) hub->InterstitialFailed(ADS::FACEBOOK);
        });
    });
    ad->InterstitialAdWillLogImpression.Add(Guarded(self, weak, [](FacebookAdsHandler&, Ptr) {
        engine::Debug::Log("Interstitial ad logged impression.");
    }));
    ad->InterstitialAdDidClick.Add(Guarded(self, weak, [](FacebookAdsHandler&, Ptr) {
        engine::Debug::Log("Interstitial ad clicked.");
    }));
    ad->InterstitialAdDidClose.Add(Guarded(self, weak, [](FacebookAdsHandler& h, Ptr a) {
        engine::Debug::Log("Interstitial ad did close.");
        h.didClose = true;
        if (a && a == h.interstitialAd) h.ReleaseInterstitial();
    }));
    ad->InterstitialAdActivityDestroyed.Add(Guarded(self, weak, [](FacebookAdsHandler& h, Ptr) {
        if (h.didClose) return;
        engine::Debug::Log("Interstitial activity destroyed without being closed first.");
        engine::Debug::Log("Game should resume.");
    }));
}

void FacebookAdsHandler::CreateRewardedVideo() {
    auto ad = AudienceNetwork::Get().CreateRewardedVideo(rewarded_placement_id);
    rewardedVideoAd = ad;
    ad->Register(gameObject());
    ads::Weak<FacebookAdsHandler> self(this);
    std::weak_ptr<engine::audience::RewardedVideoAd> weak = ad;
    using Ptr = std::shared_ptr<engine::audience::RewardedVideoAd>;
    ad->RewardedVideoAdDidLoad.Add(Guarded(self, weak, [](FacebookAdsHandler& h, Ptr a) {
        if (!a || a != h.rewardedVideoAd) return;
        engine::Debug::Log("Rewarded video ad loaded.");
        if (PluginManager* hub = FacebookHub()) hub->RewardedLoaded(ADS::FACEBOOK);
    }));
    ad->RewardedVideoAdDidFailWithError.Add([self, weak](std::string error) {
        ads::OnMain([self, weak, error] {
            FacebookAdsHandler* h = self.get();
            Ptr a = weak.lock();
            if (!h || !a || a != h->rewardedVideoAd) return;
            engine::Debug::Log("Rewarded video ad failed to load with error: " + error);
            if (PluginManager* hub = FacebookHub()) hub->RewardedFailed(ADS::FACEBOOK);
        });
    });
    ad->RewardedVideoAdComplete.Add(Guarded(self, weak, [](FacebookAdsHandler&, Ptr) {
        engine::Debug::Log("Rewarded video ad completed.");
    }));
    ad->RewardedVideoAdDidSucceed.Add(Guarded(self, weak, [](FacebookAdsHandler& h, Ptr) {
        engine::Debug::Log("Rewarded video ad validated by server");
        h.validationAnswered_ = true;
        if (PluginManager* hub = FacebookHub()) hub->OnRewardedVideoFinished();
    }));
    ad->RewardedVideoAdDidFail.Add(Guarded(self, weak, [](FacebookAdsHandler& h, Ptr) {
        engine::Debug::Log("Rewarded video ad not validated, or no response from server");
        h.validationAnswered_ = true;
        if (PluginManager* hub = FacebookHub()) hub->OnRewardVideoMiddleClosed();
    }));
    ad->RewardedVideoAdDidClose.Add(Guarded(self, weak, [](FacebookAdsHandler& h, Ptr a) {
        engine::Debug::Log("Rewarded video ad did close.");
        if (a && a == h.rewardedVideoAd) h.ReleaseRewardedVideo();
        // Closed before the server answered (the player left the video early): no answer
        // counts as closed early, which asks for a new video. The object is released first,
        // so that request gets a fresh one.
        if (h.showingRewarded_ && !h.validationAnswered_) {
            engine::Debug::Log("Rewarded video ad closed with no answer from the server: closed early");
            if (PluginManager* hub = FacebookHub()) hub->OnRewardVideoMiddleClosed();
        }
        h.showingRewarded_ = false;
    }));
}

void FacebookAdsHandler::ReleaseInterstitial() {
    if (!interstitialAd) return;
    interstitialAd->Dispose();
    interstitialAd.reset();
    isLoaded = false;
}

void FacebookAdsHandler::ReleaseRewardedVideo() {
    if (!rewardedVideoAd) return;
    rewardedVideoAd->Dispose();
    rewardedVideoAd.reset();
}

void FacebookAdsHandler::RequestInterstitial() {
    PluginManager* hub = FacebookHub();
    if (!hub || !hub->isInternetAvailable) return;
    if (isLoaded) {
        hub->LoadedAd = ADS::FACEBOOK;
        return;
    }
    // The object of a shown ad was released at its close; a new one serves the next ad.
    if (!interstitialAd) CreateInterstitial();
    interstitialAd->LoadAd();
}

void FacebookAdsHandler::ShowInterstitial() {
    if (!isLoaded || !interstitialAd) return;
    interstitialAd->Show();
    isLoaded = false;
}

void FacebookAdsHandler::RequestRewardedVideo() {
    PluginManager* hub = FacebookHub();
    if (!hub) return;
    if (rewardedVideoAd && rewardedVideoAd->IsValid()) {
        hub->LoadedRewardedAd = ADS::FACEBOOK;
        return;
    }
    if (!rewardedVideoAd) CreateRewardedVideo();
    rewardedVideoAd->LoadAd();
}

void FacebookAdsHandler::ShowRewardedVideo() {
    if (!rewardedVideoAd) return;
    validationAnswered_ = false;
    showingRewarded_ = rewardedVideoAd->Show();
}

}  // namespace framework
