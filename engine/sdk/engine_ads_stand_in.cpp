// The engine maker's ad network on a desktop: placements become ready after the start and
// again after each show, when the network fills; a show answers Finished or Skipped from the
// placeholder panel. "supported" (default true) says whether the device supports the network.
#include <map>

#include "engine/platform/settings.h"
#include "engine/sdk/ad_panel.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"
#include "engine/time/time.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace engineads_side {
using namespace engineads;
const char* const kEngineAdsKey = "engineads";

class EngineAdsStandIn : public Advertisement, public std::enable_shared_from_this<EngineAdsStandIn> {
public:
    bool isSupported() override { return Settings::GetBool("sdk.engineads.supported", true); }
    bool isInitialized() override { return initialized_; }

    void Initialize(const std::string& gameId, bool testMode) override {
        RecordCall(kEngineAdsKey, "Initialize", {{"gameId", gameId}, {"testMode", testMode}});
        if (started_ || !isSupported()) return;
        started_ = true;
        Behaviour b = BehaviourOf(kEngineAdsKey);
        std::weak_ptr<EngineAdsStandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w] {
            if (auto self = w.lock()) self->initialized_ = true;
        });
    }

    bool IsReady(const std::string& placementId) override {
        if (!initialized_ || showing_ || !BehaviourOf(kEngineAdsKey).fill) return false;
        auto it = readyAt_.find(placementId);
        return it == readyAt_.end() || Time::realtimeSinceStartupAsDouble() >= it->second;
    }

    void Show(const std::string& placementId, ShowOptions options) override {
        Behaviour b = BehaviourOf(kEngineAdsKey);
        const char* kind = placementId == "rewardedVideo" ? "rewarded" : "interstitial";
        if (!IsReady(placementId) || b.outcome == "fail") {
            RecordAd(kEngineAdsKey, kind, "show", {{"placement", placementId}, {"ready", false}});
            if (options.resultCallback) AnswerQueue::Deliver(b.worker, [cb = options.resultCallback] { cb(ShowResult::Failed); });
            return;
        }
        showing_ = true;
        RecordAd(kEngineAdsKey, kind, "show", {{"placement", placementId}});
        std::weak_ptr<EngineAdsStandIn> w = shared_from_this();
        OpenAdPanel({DisplayName(kEngineAdsKey), placementId == "rewardedVideo" ? "Rewarded video" : "Video", b.duration, b.outcome, nullptr,
                     [w, b, kind, placementId, cb = options.resultCallback](bool watched) {
                         RecordAd(kEngineAdsKey, kind, watched ? "finish" : "skip", {{"placement", placementId}});
                         if (auto self = w.lock()) {
                             self->showing_ = false;
                             // The next ad of the placement needs its own load time.
                             self->readyAt_[placementId] = Time::realtimeSinceStartupAsDouble() + b.latency;
                         }
                         if (cb) AnswerQueue::Deliver(b.worker, [cb, watched] { cb(watched ? ShowResult::Finished : ShowResult::Skipped); });
                     }});
    }

private:
    bool started_ = false, initialized_ = false, showing_ = false;
    std::map<std::string, double> readyAt_;
};
}  // namespace engineads_side
using engineads_side::EngineAdsStandIn;
}  // namespace

std::shared_ptr<engineads::Advertisement> MakeEngineAdsStandIn() { return std::make_shared<EngineAdsStandIn>(); }

}  // namespace engine::sdk
