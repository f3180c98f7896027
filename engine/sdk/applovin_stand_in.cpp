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
using namespace applovin;
const char* const kKey = "applovin";

class StandIn : public AppLovin, public std::enable_shared_from_this<StandIn> {
public:
    void SetSdkKey(const std::string& key) override { RecordCall(kKey, "SetSdkKey", {{"key", key}}); }
    void InitializeSdk() override {
        RecordCall(kKey, "InitializeSdk");
        initialized_ = true;
    }
    void SetTestAdsEnabled(const std::string& enabled) override { RecordCall(kKey, "SetTestAdsEnabled", {{"enabled", enabled}}); }
    void SetAdListener(const std::string& objectName) override {
        RecordCall(kKey, "SetAdListener", {{"object", objectName}});
        listener_ = objectName;
    }

    bool HasPreloadedInterstitial() override { return interReady_; }
    void PreloadInterstitial() override { load("interstitial", &StandIn::interReady_, LOADEDINTER); }
    void ShowInterstitial() override {
        if (!interReady_) {
            RecordAd(kKey, "interstitial", "show", {{"ready", false}});
            return;
        }
        interReady_ = false;
        Behaviour b = BehaviourOf(kKey);
        RecordAd(kKey, "interstitial", "show");
        send(DISPLAYEDINTER);
        std::weak_ptr<StandIn> w = shared_from_this();
        OpenAdPanel({DisplayName(kKey), "Interstitial", b.duration, b.outcome, nullptr, [w](bool) {
                         RecordAd(kKey, "interstitial", "close");
                         if (auto self = w.lock()) self->send(HIDDENINTER);
                     }});
    }

    bool IsIncentInterstitialReady() override { return rewardedReady_; }
    void LoadRewardedInterstitial() override { load("rewarded", &StandIn::rewardedReady_, LOADEDREWARDED); }
    void ShowRewardedInterstitial() override {
        if (!rewardedReady_) {
            RecordAd(kKey, "rewarded", "show", {{"ready", false}});
            return;
        }
        rewardedReady_ = false;
        Behaviour b = BehaviourOf(kKey);
        RecordAd(kKey, "rewarded", "show");
        send(DISPLAYEDREWARDED);
        std::weak_ptr<StandIn> w = shared_from_this();
        bool rejected = b.outcome == "rejected";
        OpenAdPanel({DisplayName(kKey), "Rewarded video", b.duration, rejected ? "complete" : b.outcome,
                     [w, rejected] {
                         RecordAd(kKey, "rewarded", rejected ? "rejected" : "reward");
                         if (auto self = w.lock()) self->send(rejected ? REWARDREJECTED : REWARDAPPROVED);
                     },
                     [w](bool watched) {
                         RecordAd(kKey, "rewarded", "close", {{"watched", watched}});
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
    void load(const char* kind, bool StandIn::*ready, const char* loaded) {
        Behaviour b = BehaviourOf(kKey);
        RecordAd(kKey, kind, "request");
        std::weak_ptr<StandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b, kind, ready, loaded] {
            auto self = w.lock();
            if (!self) return;
            bool fill = b.fill && self->initialized_;
            (*self).*ready = fill;
            RecordAd(kKey, kind, fill ? "load" : "fail");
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
}  // namespace

std::shared_ptr<AppLovin> MakeAppLovinStandIn() { return std::make_shared<StandIn>(); }

}  // namespace engine::sdk
