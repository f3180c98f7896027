// Facebook Audience Network on a desktop. Each ad object loads one ad at a time; a rewarded
// video watched to the end is validated by the "server" unless the outcome is "unvalidated";
// the outcome "background" ends a shown ad with its activity destroyed instead of a close.
#include "engine/core/game_object.h"
#include "engine/sdk/ad_panel.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace audience_side {
using namespace audience;
const char* const kAudienceKey = "audience";

// What both ad kinds share: loading once, showing once, answering nothing after Dispose.
template <class Base, class Self>
class AdObject : public Base, public std::enable_shared_from_this<Self> {
public:
    explicit AdObject(std::string id, const char* kind) : id_(std::move(id)), kind_(kind) {}
    const std::string& placementId() const override { return id_; }
    void Register(GameObject* owner) override { RecordCall(kAudienceKey, "Register", {{"placement", id_}, {"owner", owner ? owner->name : ""}}); }
    bool IsValid() override { return loaded_ && !disposed_; }
    void Dispose() override {
        disposed_ = true;
        loaded_ = false;
    }
    void LoadAd() override {
        if (disposed_) return;
        Behaviour b = BehaviourOf(kAudienceKey);
        RecordAd(kAudienceKey, kind_, "request", {{"placement", id_}});
        std::weak_ptr<Self> w = this->shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self || self->disposed_) return;
            self->loaded_ = b.fill;
            RecordAd(kAudienceKey, self->kind_, b.fill ? "load" : "fail", {{"placement", self->id_}});
            AnswerQueue::Deliver(b.worker, [self, fill = b.fill] {
                AdObject* base = self.get();
                if (fill) base->loaded();
                else base->failed("No fill");
            });
        });
    }

protected:
    std::string id_;
    const char* kind_;
    bool loaded_ = false, disposed_ = false;
    virtual void loaded() = 0;
    virtual void failed(const std::string& why) = 0;
};

class Inter : public AdObject<InterstitialAd, Inter> {
public:
    explicit Inter(std::string id) : AdObject(std::move(id), "interstitial") {}
    bool Show() override {
        if (!IsValid()) {
            RecordAd(kAudienceKey, kind_, "show", {{"placement", id_}, {"ready", false}});
            return false;
        }
        loaded_ = false;
        Behaviour b = BehaviourOf(kAudienceKey);
        RecordAd(kAudienceKey, kind_, "show", {{"placement", id_}});
        auto self = shared_from_this();
        AnswerQueue::Deliver(b.worker, [self] { self->InterstitialAdWillLogImpression.Invoke(); });
        bool background = b.outcome == "background";
        OpenAdPanel({DisplayName(kAudienceKey), "Interstitial", b.duration, background ? "complete" : b.outcome, nullptr, [self, b, background](bool) {
                         RecordAd(kAudienceKey, "interstitial", background ? "destroyed" : "close", {{"placement", self->id_}});
                         AnswerQueue::Deliver(b.worker, [self, background] {
                             if (background) self->InterstitialAdActivityDestroyed.Invoke();
                             else self->InterstitialAdDidClose.Invoke();
                         });
                     }});
        return true;
    }

protected:
    void loaded() override { InterstitialAdDidLoad.Invoke(); }
    void failed(const std::string& why) override { InterstitialAdDidFailWithError.Invoke(why); }
};

class AudienceRewarded : public AdObject<RewardedVideoAd, AudienceRewarded> {
public:
    explicit AudienceRewarded(std::string id) : AdObject(std::move(id), "rewarded") {}
    bool Show() override {
        if (!IsValid()) {
            RecordAd(kAudienceKey, kind_, "show", {{"placement", id_}, {"ready", false}});
            return false;
        }
        loaded_ = false;
        Behaviour b = BehaviourOf(kAudienceKey);
        RecordAd(kAudienceKey, kind_, "show", {{"placement", id_}});
        auto self = shared_from_this();
        AnswerQueue::Deliver(b.worker, [self] { self->RewardedVideoAdWillLogImpression.Invoke(); });
        bool validated = b.outcome != "unvalidated";
        std::string panelOutcome = b.outcome == "early" || b.outcome == "manual" ? b.outcome : "complete";
        OpenAdPanel({DisplayName(kAudienceKey), "Rewarded video", b.duration, panelOutcome,
                     [self, b, validated] {
                         RecordAd(kAudienceKey, "rewarded", validated ? "reward" : "unvalidated", {{"placement", self->id_}});
                         AnswerQueue::Deliver(b.worker, [self, validated] {
                             self->RewardedVideoAdComplete.Invoke();
                             if (validated) self->RewardedVideoAdDidSucceed.Invoke();
                             else self->RewardedVideoAdDidFail.Invoke();
                         });
                     },
                     [self, b](bool watched) {
                         RecordAd(kAudienceKey, "rewarded", "close", {{"placement", self->id_}, {"watched", watched}});
                         AnswerQueue::Deliver(b.worker, [self] { self->RewardedVideoAdDidClose.Invoke(); });
                     }});
        return true;
    }

protected:
    void loaded() override { RewardedVideoAdDidLoad.Invoke(); }
    void failed(const std::string& why) override { RewardedVideoAdDidFailWithError.Invoke(why); }
};

class AudienceStandIn : public AudienceNetwork {
public:
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& id) override { return std::make_shared<Inter>(id); }
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& id) override { return std::make_shared<AudienceRewarded>(id); }
};
}  // namespace audience_side
using audience_side::AudienceStandIn;
}  // namespace

std::shared_ptr<audience::AudienceNetwork> MakeAudienceStandIn() { return std::make_shared<AudienceStandIn>(); }

}  // namespace engine::sdk
