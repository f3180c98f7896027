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
constexpr const char* kIronSourceHandlerName = "IronSourceHandler";
}  // namespace

void IronSourceHandler::Awake() {
    Instance = this;
    ads::NoteMainThread();
    ads::FillFromSettings(App_ID, kIronSourceHandlerName, "App_ID");
}

void IronSourceHandler::Start() {
    IronSource& sdk = IronSource::Agent();
    ads::Weak<IronSourceHandler> self(this);
    // The event's arguments, if any, are not needed by the method.
    auto on = [self](void (IronSourceHandler::*fn)()) {
        return [self, fn](auto&&...) {
            ads::OnMain([self, fn] {
                if (IronSourceHandler* h = self.get()) (h->*fn)();
            });
        };
    };
    // Every answer, log lines included, is handled on the main thread.
    auto log = [](std::string text) {
        return [text](auto&&...) {
            ads::OnMain([text] { engine::Debug::Log(text); });
        };
    };
    auto listen = [this, &sdk](auto event, auto handler) {
        const int id = (sdk.*event).Add(handler);
        detach_.push_back([event, id](IronSource& s) { (s.*event).Remove(id); });
    };
    listen(&IronSource::onInterstitialAdReadyEvent, on(&IronSourceHandler::InterstitialReady));
    listen(&IronSource::onInterstitialAdLoadFailedEvent, [self](IronSourceError e) {
        ads::OnMain([self, d = e.description] {
            if (IronSourceHandler* h = self.get()) h->InterstitialLoadFailed(d);
        });
    });
    listen(&IronSource::onInterstitialAdOpenedEvent, log("ironSource interstitial opened"));
    listen(&IronSource::onInterstitialAdShowSucceededEvent, log("ironSource interstitial shown"));
    listen(&IronSource::onInterstitialAdShowFailedEvent,
           [](IronSourceError e) { ads::OnMain([d = e.description] { engine::Debug::Log("ironSource interstitial show failed: " + d); }); });
    listen(&IronSource::onInterstitialAdClickedEvent, log("ironSource interstitial clicked"));
    listen(&IronSource::onInterstitialAdClosedEvent, log("ironSource interstitial closed"));
    listen(&IronSource::onRewardedVideoAvailabilityChangedEvent, [](bool available) {
        ads::OnMain([available] {
            engine::Debug::Log(std::string("ironSource rewarded video available: ") + (available ? "true" : "false"));
        });
    });
    listen(&IronSource::onRewardedVideoAdOpenedEvent, log("ironSource rewarded video opened"));
    listen(&IronSource::onRewardedVideoAdStartedEvent, log("ironSource rewarded video started"));
    listen(&IronSource::onRewardedVideoAdEndedEvent, log("ironSource rewarded video ended"));
    listen(&IronSource::onRewardedVideoAdRewardedEvent, on(&IronSourceHandler::RewardedVideoRewarded));
    listen(&IronSource::onRewardedVideoAdShowFailedEvent,
           [](IronSourceError e) { ads::OnMain([d = e.description] { engine::Debug::Log("ironSource rewarded video show failed: " + d); }); });
    listen(&IronSource::onRewardedVideoAdClosedEvent, on(&IronSourceHandler::RewardedVideoClosed));
}

void IronSourceHandler::OnDestroy() {
    IronSource& sdk = IronSource::Agent();
    for (auto& detach : detach_) detach(sdk);
    detach_.clear();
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
    if (PluginManager* hub = PluginManager::Instance) hub->InterstitialLoaded(ADS::IRONSOURCE);
}

void IronSourceHandler::InterstitialLoadFailed(const std::string& description) {
    engine::Debug::Log("ironSource interstitial failed to load: " + description);
    if (!interstitialRequested_) return;
    interstitialRequested_ = false;
    if (PluginManager* hub = PluginManager::Instance) hub->InterstitialFailed(ADS::IRONSOURCE);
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
