// Vungle on a desktop: placements load on request after the latency when the network fills;
// playing one shows the placeholder and reports how much of it was watched.
#include <map>
#include <set>

#include "engine/platform/settings.h"
#include "engine/sdk/ad_panel.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace vungle_side {
using namespace vungle;
const char* const kVungleKey = "vungle";

class VungleStandIn : public Vungle, public std::enable_shared_from_this<VungleStandIn> {
public:
    void init(const std::string& appId, const std::vector<std::string>& placements) override {
        RecordCall(kVungleKey, "init", {{"appId", appId}, {"placements", placements}});
        placements_ = std::set<std::string>(placements.begin(), placements.end());
        Behaviour b = BehaviourOf(kVungleKey);
        std::weak_ptr<VungleStandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self) return;
            self->initialized_ = true;
            AnswerQueue::Deliver(b.worker, [self] { self->onInitializeEvent.Invoke(); });
        });
    }
    bool isInitialized() override { return initialized_; }
    bool isAdvertAvailable(const std::string& id) override { return initialized_ && available_[id]; }

    void loadAd(const std::string& id) override {
        Behaviour b = BehaviourOf(kVungleKey);
        RecordAd(kVungleKey, kindOf(id), "request", {{"placement", id}});
        std::weak_ptr<VungleStandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b, id] {
            auto self = w.lock();
            if (!self) return;
            // An id the SDK was not started with never plays.
            bool playable = b.fill && self->initialized_ && self->placements_.count(id);
            self->available_[id] = playable;
            RecordAd(kVungleKey, kindOf(id), playable ? "load" : "fail", {{"placement", id}});
            AnswerQueue::Deliver(b.worker, [self, id, playable] { self->adPlayableEvent.Invoke(id, playable); });
        });
    }

    void playAd(const std::string& id) override {
        if (!isAdvertAvailable(id)) {
            RecordAd(kVungleKey, kindOf(id), "show", {{"placement", id}, {"ready", false}});
            return;
        }
        available_[id] = false;
        Behaviour b = BehaviourOf(kVungleKey);
        RecordAd(kVungleKey, kindOf(id), "show", {{"placement", id}});
        auto self = shared_from_this();
        AnswerQueue::Deliver(b.worker, [self, id] { self->onAdStartedEvent.Invoke(id); });
        SdkAdPanel* panel = OpenAdPanel({DisplayName(kVungleKey), kindOf(id) == std::string("rewarded") ? "Rewarded video" : "Video",
                                         b.duration, b.outcome, nullptr, nullptr});
        Handle<SdkAdPanel> h(panel);
        panel->show.onClosed = [self, b, id, h](bool watched) {
            AdFinishedEventArgs args;
            args.IsCompletedView = watched;
            args.TimeWatched = h.get() ? h->elapsed : (watched ? b.duration : 0);
            RecordAd(kVungleKey, kindOf(id), "close", {{"placement", id}, {"completed", watched}});
            AnswerQueue::Deliver(b.worker, [self, id, args] { self->onAdFinishedEvent.Invoke(id, args); });
        };
    }
    void onPause() override { RecordCall(kVungleKey, "onPause"); }
    void onResume() override { RecordCall(kVungleKey, "onResume"); }

private:
    bool initialized_ = false;
    std::set<std::string> placements_;
    std::map<std::string, bool> available_;

    // The rewarded placement is the one the game's adapter is set up with, read from the same
    // setting, so the ids live in one place.
    static const char* kindOf(const std::string& id) {
        const std::string rewarded = Settings::GetString("ads.VungleAdHandler_Halvex.RewardedVideoPlacementID");
        return id == rewarded ? "rewarded" : "interstitial";
    }
};
}  // namespace vungle_side
using vungle_side::VungleStandIn;
}  // namespace

std::shared_ptr<vungle::Vungle> MakeVungleStandIn() { return std::make_shared<VungleStandIn>(); }

}  // namespace engine::sdk
