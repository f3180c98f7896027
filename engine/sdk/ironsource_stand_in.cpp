// ironSource on a desktop: interstitials load on request; rewarded videos load by themselves
// once the SDK has started (and again after each show) when the network fills.
#include <algorithm>

#include "engine/sdk/ad_panel.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
using namespace ironsource;
const char* const kKey = "ironsource";

class StandIn : public IronSource, public std::enable_shared_from_this<StandIn> {
public:
    void init(const std::string& appKey, const std::vector<std::string>& adUnits) override {
        RecordCall(kKey, "init", {{"appKey", appKey}, {"adUnits", adUnits}});
        started_ = true;
        if (std::find(adUnits.begin(), adUnits.end(), AdUnits::REWARDED_VIDEO) != adUnits.end()) loadRewarded();
    }
    void validateIntegration() override { RecordCall(kKey, "validateIntegration"); }

    void loadInterstitial() override {
        Behaviour b = BehaviourOf(kKey);
        RecordAd(kKey, "interstitial", "request");
        std::weak_ptr<StandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self) return;
            bool fill = b.fill && self->started_;
            self->interReady_ = fill;
            RecordAd(kKey, "interstitial", fill ? "load" : "fail");
            AnswerQueue::Deliver(b.worker, [self, fill, started = self->started_] {
                if (fill) self->onInterstitialAdReadyEvent.Invoke();
                else self->onInterstitialAdLoadFailedEvent.Invoke(started ? IronSourceError{509, "No ads to show"} : IronSourceError{508, "Init failure"});
            });
        });
    }
    bool isInterstitialReady() override { return interReady_; }

    void showInterstitial() override {
        Behaviour b = BehaviourOf(kKey);
        auto self = shared_from_this();
        if (!interReady_) {
            RecordAd(kKey, "interstitial", "show", {{"ready", false}});
            AnswerQueue::Deliver(b.worker, [self] { self->onInterstitialAdShowFailedEvent.Invoke({509, "No ads to show"}); });
            return;
        }
        interReady_ = false;
        RecordAd(kKey, "interstitial", "show");
        AnswerQueue::Deliver(b.worker, [self] {
            self->onInterstitialAdOpenedEvent.Invoke();
            self->onInterstitialAdShowSucceededEvent.Invoke();
        });
        OpenAdPanel({DisplayName(kKey), "Interstitial", b.duration, b.outcome, nullptr, [self, b](bool) {
                         RecordAd(kKey, "interstitial", "close");
                         AnswerQueue::Deliver(b.worker, [self] { self->onInterstitialAdClosedEvent.Invoke(); });
                     }});
    }

    bool isRewardedVideoAvailable() override { return rewardedReady_; }

    void showRewardedVideo() override {
        Behaviour b = BehaviourOf(kKey);
        auto self = shared_from_this();
        if (!rewardedReady_) {
            RecordAd(kKey, "rewarded", "show", {{"ready", false}});
            AnswerQueue::Deliver(b.worker, [self] { self->onRewardedVideoAdShowFailedEvent.Invoke({509, "No ads to show"}); });
            return;
        }
        rewardedReady_ = false;
        RecordAd(kKey, "rewarded", "show");
        AnswerQueue::Deliver(b.worker, [self] {
            self->onRewardedVideoAvailabilityChangedEvent.Invoke(false);
            self->onRewardedVideoAdOpenedEvent.Invoke();
            self->onRewardedVideoAdStartedEvent.Invoke();
        });
        OpenAdPanel({DisplayName(kKey), "Rewarded video", b.duration, b.outcome,
                     [self, b] {
                         RecordAd(kKey, "rewarded", "reward");
                         AnswerQueue::Deliver(b.worker, [self] {
                             self->onRewardedVideoAdEndedEvent.Invoke();
                             self->onRewardedVideoAdRewardedEvent.Invoke(IronSourcePlacement{});
                         });
                     },
                     [self, b](bool watched) {
                         RecordAd(kKey, "rewarded", "close", {{"watched", watched}});
                         AnswerQueue::Deliver(b.worker, [self] { self->onRewardedVideoAdClosedEvent.Invoke(); });
                         self->loadRewarded();
                     }});
    }

    void onApplicationPause(bool paused) override { RecordCall(kKey, "onApplicationPause", {{"paused", paused}}); }

private:
    bool started_ = false, interReady_ = false, rewardedReady_ = false;

    void loadRewarded() {
        Behaviour b = BehaviourOf(kKey);
        std::weak_ptr<StandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self || !b.fill || self->rewardedReady_) return;
            self->rewardedReady_ = true;
            RecordAd(kKey, "rewarded", "load");
            AnswerQueue::Deliver(b.worker, [self] { self->onRewardedVideoAvailabilityChangedEvent.Invoke(true); });
        });
    }
};
}  // namespace

std::shared_ptr<IronSource> MakeIronSourceStandIn() { return std::make_shared<StandIn>(); }

}  // namespace engine::sdk
