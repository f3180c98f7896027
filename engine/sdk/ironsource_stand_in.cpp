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
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace ironsource_side {
using namespace ironsource;
const char* const kIronsourceKey = "ironsource";

class IronsourceStandIn : public IronSource, public std::enable_shared_from_this<IronsourceStandIn> {
public:
    void init(const std::string& appKey, const std::vector<std::string>& adUnits) override {
        RecordCall(kIronsourceKey, "init", {{"appKey", appKey}, {"adUnits", adUnits}});
        started_ = true;
        if (std::find(adUnits.begin(), adUnits.end(), AdUnits::REWARDED_VIDEO) != adUnits.end()) loadRewarded();
    }
    void validateIntegration() override { RecordCall(kIronsourceKey, "validateIntegration"); }

    void loadInterstitial() override {
        Behaviour b = BehaviourOf(kIronsourceKey);
        RecordAd(kIronsourceKey, "interstitial", "request");
        std::weak_ptr<IronsourceStandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self) return;
            bool fill = b.fill && self->started_;
            self->interReady_ = fill;
            RecordAd(kIronsourceKey, "interstitial", fill ? "load" : "fail");
            AnswerQueue::Deliver(b.worker, [self, fill, started = self->started_] {
                if (fill) self->onInterstitialAdReadyEvent.Invoke();
                else self->onInterstitialAdLoadFailedEvent.Invoke(started ? IronSourceError{509, "No ads to show"} : IronSourceError{508, "Init failure"});
            });
        });
    }
    bool isInterstitialReady() override { return interReady_; }

    void showInterstitial() override {
        Behaviour b = BehaviourOf(kIronsourceKey);
        auto self = shared_from_this();
        if (!interReady_) {
            RecordAd(kIronsourceKey, "interstitial", "show", {{"ready", false}});
            AnswerQueue::Deliver(b.worker, [self] { self->onInterstitialAdShowFailedEvent.Invoke({509, "No ads to show"}); });
            return;
        }
        interReady_ = false;
        RecordAd(kIronsourceKey, "interstitial", "show");
        AnswerQueue::Deliver(b.worker, [self] {
            self->onInterstitialAdOpenedEvent.Invoke();
            self->onInterstitialAdShowSucceededEvent.Invoke();
        });
        OpenAdPanel({DisplayName(kIronsourceKey), "Interstitial", b.duration, b.outcome, nullptr, [self, b](bool) {
                         RecordAd(kIronsourceKey, "interstitial", "close");
                         AnswerQueue::Deliver(b.worker, [self] { self->onInterstitialAdClosedEvent.Invoke(); });
                     }});
    }

    bool isRewardedVideoAvailable() override { return rewardedReady_; }

    void showRewardedVideo() override {
        Behaviour b = BehaviourOf(kIronsourceKey);
        auto self = shared_from_this();
        if (!rewardedReady_) {
            RecordAd(kIronsourceKey, "rewarded", "show", {{"ready", false}});
            AnswerQueue::Deliver(b.worker, [self] { self->onRewardedVideoAdShowFailedEvent.Invoke({509, "No ads to show"}); });
            return;
        }
        rewardedReady_ = false;
        RecordAd(kIronsourceKey, "rewarded", "show");
        AnswerQueue::Deliver(b.worker, [self] {
            self->onRewardedVideoAvailabilityChangedEvent.Invoke(false);
            self->onRewardedVideoAdOpenedEvent.Invoke();
            self->onRewardedVideoAdStartedEvent.Invoke();
        });
        OpenAdPanel({DisplayName(kIronsourceKey), "Rewarded video", b.duration, b.outcome,
                     [self, b] {
                         RecordAd(kIronsourceKey, "rewarded", "reward");
                         AnswerQueue::Deliver(b.worker, [self] {
                             self->onRewardedVideoAdEndedEvent.Invoke();
                             self->onRewardedVideoAdRewardedEvent.Invoke(IronSourcePlacement{});
                         });
                     },
                     [self, b](bool watched) {
                         RecordAd(kIronsourceKey, "rewarded", "close", {{"watched", watched}});
                         AnswerQueue::Deliver(b.worker, [self] { self->onRewardedVideoAdClosedEvent.Invoke(); });
                         self->loadRewarded();
                     }});
    }

    void onApplicationPause(bool paused) override { RecordCall(kIronsourceKey, "onApplicationPause", {{"paused", paused}}); }

private:
    bool started_ = false, interReady_ = false, rewardedReady_ = false;

    void loadRewarded() {
        Behaviour b = BehaviourOf(kIronsourceKey);
        std::weak_ptr<IronsourceStandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self || !b.fill || self->rewardedReady_) return;
            self->rewardedReady_ = true;
            RecordAd(kIronsourceKey, "rewarded", "load");
            AnswerQueue::Deliver(b.worker, [self] { self->onRewardedVideoAvailabilityChangedEvent.Invoke(true); });
        });
    }
};
}  // namespace ironsource_side
using ironsource_side::IronsourceStandIn;
}  // namespace

std::shared_ptr<ironsource::IronSource> MakeIronSourceStandIn() { return std::make_shared<IronsourceStandIn>(); }

}  // namespace engine::sdk
