#include "framework/ads/iron_source_handler.h"

#include "engine/core/log.h"
#include "engine/platform/ironsource_sdk.h"
#include "framework/ads/ads_support.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

RR_REGISTER(IronSourceHandler) {
    r.Field("App_ID", &IronSourceHandler::App_ID);
    r.Field("isInitialized", &IronSourceHandler::isInitialized);
    r.Field("isRewardAvailable", &IronSourceHandler::isRewardAvailable);
    r.Op("Initialize", &IronSourceHandler::Initialize);
    r.Op("ShowInterstitial", &IronSourceHandler::ShowInterstitial);
    r.Op("ShowRewardedVideo", &IronSourceHandler::ShowRewardedVideo);
}

namespace {
using engine::ironsource::IronSource;
using engine::ironsource::IronSourceError;
constexpr const char* kName = "IronSourceHandler";
}  // namespace

void IronSourceHandler::Awake() {
    Instance = this;
    ads::NoteMainThread();
    ads::FillFromSettings(App_ID, kName, "App_ID");
}

void IronSourceHandler::Start() {
    IronSource& sdk = IronSource::Agent();
    ads::Weak<IronSourceHandler> self(this);
    auto on = [self](void (IronSourceHandler::*fn)()) {
        return [self, fn] {
            ads::OnMain([self, fn] {
                if (IronSourceHandler* h = self.get()) (h->*fn)();
            });
        };
    };
    auto log = [](std::string text) { return [text] { engine::Debug::Log(text); }; };
    handlers_ = {
        sdk.onInterstitialAdReadyEvent.Add(on(&IronSourceHandler::InterstitialReady)),
        sdk.onInterstitialAdLoadFailedEvent.Add([self](IronSourceError e) {
            ads::OnMain([self, d = e.description] {
                if (IronSourceHandler* h = self.get()) h->InterstitialLoadFailed(d);
            });
        }),
        sdk.onInterstitialAdOpenedEvent.Add(log("ironSource interstitial opened")),
        sdk.onInterstitialAdShowSucceededEvent.Add(log("ironSource interstitial shown")),
        sdk.onInterstitialAdShowFailedEvent.Add(
            [](IronSourceError e) { engine::Debug::Log("ironSource interstitial show failed: " + e.description); }),
        sdk.onInterstitialAdClickedEvent.Add(log("ironSource interstitial clicked")),
        sdk.onInterstitialAdClosedEvent.Add(log("ironSource interstitial closed")),
        sdk.onRewardedVideoAvailabilityChangedEvent.Add([](bool available) {
            engine::Debug::Log(std::string("ironSource rewarded video available: ") + (available ? "true" : "false"));
        }),
        sdk.onRewardedVideoAdOpenedEvent.Add(log("ironSource rewarded video opened")),
        sdk.onRewardedVideoAdStartedEvent.Add(log("ironSource rewarded video started")),
        sdk.onRewardedVideoAdEndedEvent.Add(log("ironSource rewarded video ended")),
        sdk.onRewardedVideoAdRewardedEvent.Add([self](engine::ironsource::IronSourcePlacement) {
            ads::OnMain([self] {
                if (IronSourceHandler* h = self.get()) h->RewardedVideoRewarded();
            });
        }),
        sdk.onRewardedVideoAdShowFailedEvent.Add(
            [](IronSourceError e) { engine::Debug::Log("ironSource rewarded video show failed: " + e.description); }),
        sdk.onRewardedVideoAdClosedEvent.Add(on(&IronSourceHandler::RewardedVideoClosed)),
    };
}

void IronSourceHandler::OnDestroy() {
    IronSource& sdk = IronSource::Agent();
    if (handlers_.size() != 14) return;
    sdk.onInterstitialAdReadyEvent.Remove(handlers_[0]);
    sdk.onInterstitialAdLoadFailedEvent.Remove(handlers_[1]);
    sdk.onInterstitialAdOpenedEvent.Remove(handlers_[2]);
    sdk.onInterstitialAdShowSucceededEvent.Remove(handlers_[3]);
    sdk.onInterstitialAdShowFailedEvent.Remove(handlers_[4]);
    sdk.onInterstitialAdClickedEvent.Remove(handlers_[5]);
    sdk.onInterstitialAdClosedEvent.Remove(handlers_[6]);
    sdk.onRewardedVideoAvailabilityChangedEvent.Remove(handlers_[7]);
    sdk.onRewardedVideoAdOpenedEvent.Remove(handlers_[8]);
    sdk.onRewardedVideoAdStartedEvent.Remove(handlers_[9]);
    sdk.onRewardedVideoAdEndedEvent.Remove(handlers_[10]);
    sdk.onRewardedVideoAdRewardedEvent.Remove(handlers_[11]);
    sdk.onRewardedVideoAdShowFailedEvent.Remove(handlers_[12]);
    sdk.onRewardedVideoAdClosedEvent.Remove(handlers_[13]);
    handlers_.clear();
}

void IronSourceHandler::OnApplicationPause(bool paused) { IronSource::Agent().onApplicationPause(paused); }

void IronSourceHandler::Initialize() {
    IronSource& sdk = IronSource::Agent();
    sdk.init(App_ID, {engine::ironsource::AdUnits::REWARDED_VIDEO, engine::ironsource::AdUnits::INTERSTITIAL});
    sdk.validateIntegration();
    isInitialized = true;
}

void IronSourceHandler::RequestInterstitial() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub || !hub->isInternetAvailable) return;
    IronSource& sdk = IronSource::Agent();
    if (sdk.isInterstitialReady()) {
        hub->LoadedAd = ADS::IRONSOURCE;
        return;
    }
    interstitialRequested_ = true;
    sdk.loadInterstitial();
}

bool IronSourceHandler::AdapterInterstitialReady() { return IronSource::Agent().isInterstitialReady(); }

void IronSourceHandler::InterstitialReady() {
    if (!interstitialRequested_) return;
    interstitialRequested_ = false;
    if (PluginManager* hub = PluginManager::Instance) hub->LoadedAd = ADS::IRONSOURCE;
}

void IronSourceHandler::InterstitialLoadFailed(const std::string& description) {
    engine::Debug::Log("ironSource interstitial failed to load: " + description);
    if (!interstitialRequested_) return;
    interstitialRequested_ = false;
    if (PluginManager* hub = PluginManager::Instance) hub->InterstitialFailOver();
}

void IronSourceHandler::ShowInterstitial() { IronSource::Agent().showInterstitial(); }

void IronSourceHandler::RequestRewardedVideo() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    if (IronSource::Agent().isRewardedVideoAvailable()) hub->LoadedRewardedAd = ADS::IRONSOURCE;
    else hub->RewardedFailOver();
}

void IronSourceHandler::ShowRewardedVideo() {
    isRewardAvailable = false;
    IronSource::Agent().showRewardedVideo();
}

void IronSourceHandler::RewardedVideoRewarded() { isRewardAvailable = true; }

void IronSourceHandler::RewardedVideoClosed() {
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    if (isRewardAvailable) {
        isRewardAvailable = false;
        hub->OnRewardedVideoFinished();
    } else {
        hub->OnRewardVideoMiddleClosed();
    }
}

}  // namespace framework
