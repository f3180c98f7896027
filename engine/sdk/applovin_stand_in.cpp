// AppLovin on a desktop. Its events are messages to the listener object, always on the main
// thread (the engine delivers native messages there), after the configured latency.
// The outcome "rejected" ends a watched rewarded video with REWARDREJECTED.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/sdk/ad_panel.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace applovin_side {
using namespace applovin;
const char* const kApplovinKey = "applovin";

class ApplovinStandIn : public AppLovin, public std::enable_shared_from_this<ApplovinStandIn> {
public:
    void SetSdkKey(const std::string& key) override { RecordCall(kApplovinKey, "SetSdkKey", {{"key", key}}); }
    void InitializeSdk() override {
        RecordCall(kApplovinKey, "InitializeSdk");
        initialized_ = true;
    }
    void SetTestAdsEnabled(const std::string& enabled) override { RecordCall(kApplovinKey, "SetTestAdsEnabled", {{"enabled", enabled}}); }
    void SetAdListener(const std::string& objectName) override {
        RecordCall(kApplovinKey, "SetAdListener", {{"object", objectName}});
        listener_ = objectName;
    }

    bool HasPreloadedInterstitial() override { return interReady_; }
    void PreloadInterstitial() override { load("interstitial", &ApplovinStandIn::interReady_, LOADEDINTER); }
    void ShowInterstitial() override {
        if (!interReady_) {
            RecordAd(kApplovinKey, "interstitial", "show", {{"ready", false}});
            return;
        }
        interReady_ = false;
        Behaviour b = BehaviourOf(kApplovinKey);
        RecordAd(kApplovinKey, "interstitial", "show");
        send(DISPLAYEDINTER);
        std::weak_ptr<ApplovinStandIn> w = shared_from_this();
        OpenAdPanel({DisplayName(kApplovinKey), "Interstitial", b.duration, b.outcome, nullptr, [w](bool) {
                         RecordAd(kApplovinKey, "interstitial", "close");
                         if (auto self = w.lock()) self->send(HIDDENINTER);
                     }});
    }

    bool IsIncentInterstitialReady() override { return rewardedReady_; }
    void LoadRewardedInterstitial() override { load("rewarded", &ApplovinStandIn::rewardedReady_, LOADEDREWARDED); }
    void ShowRewardedInterstitial() override {
        if (!rewardedReady_) {
            RecordAd(kApplovinKey, "rewarded", "show", {{"ready", false}});
            return;
        }
        rewardedReady_ = false;
        Behaviour b = BehaviourOf(kApplovinKey);
        RecordAd(kApplovinKey, "rewarded", "show");
        send(DISPLAYEDREWARDED);
        std::weak_ptr<ApplovinStandIn> w = shared_from_this();
        bool rejected = b.outcome == "rejected";
        OpenAdPanel({DisplayName(kApplovinKey), "Rewarded video", b.duration, rejected ? "complete" : b.outcome,
                     [w, rejected] {
                         RecordAd(kApplovinKey, "rewarded", rejected ? "rejected" : "reward");
                         if (auto self = w.lock()) self->send(rejected ? REWARDREJECTED : REWARDAPPROVED);
                     },
                     [w](bool watched) {
                         RecordAd(kApplovinKey, "rewarded", "close", {{"watched", watched}});
                         if (auto self = w.lock()) {
                             if (!watched) self->send(USERCLOSEDEARLY);
                             self->send(HIDDENREWARDED);
                         }
                     }});
    }

private:
    bool initialized_ = false, interReady_ = false, rewardedReady_ = false;
    std::string listener_;

    // A load request of either kind: after the latency, `ready` is set (or cleared) and the
    // listener hears `loaded` or LOADFAILED.
    void load(const char* kind, bool ApplovinStandIn::*ready, const char* loaded) {
        Behaviour b = BehaviourOf(kApplovinKey);
        RecordAd(kApplovinKey, kind, "request");
        std::weak_ptr<ApplovinStandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b, kind, ready, loaded] {
            auto self = w.lock();
            if (!self) return;
            bool fill = b.fill && self->initialized_;
            (*self).*ready = fill;
            RecordAd(kApplovinKey, kind, fill ? "load" : "fail");
            self->send(fill ? loaded : LOADFAILED);
        });
    }

    // Main thread. A listener that is not in the scene gets nothing, as with any native message.
    void send(const char* event) {
        if (listener_.empty()) return;
        std::string name = listener_;
        std::string text = event;
        AnswerQueue::Post(false, [name, text] {
            if (GameObject* go = GameObject::Find(name)) go->SendMessage(kEventMessage, text);
            else Debug::Log("AppLovin stand-in: no object named " + name + " for " + text);
        });
    }
};
}  // namespace applovin_side
using applovin_side::ApplovinStandIn;
}  // namespace

std::shared_ptr<applovin::AppLovin> MakeAppLovinStandIn() { return std::make_shared<ApplovinStandIn>(); }

}  // namespace engine::sdk
