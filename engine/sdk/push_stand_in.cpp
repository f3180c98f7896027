// The push service on a desktop: it records how it was set up; no push ever arrives.
#include "engine/sdk/ad_record.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
using namespace push;

class StandIn : public PushService {
public:
    void SetLogLevel(LogLevel log, LogLevel visual) override { RecordCall("push", "SetLogLevel", {{"log", int(log)}, {"visual", int(visual)}}); }
    void SetRequiresUserPrivacyConsent(bool required) override { RecordCall("push", "SetRequiresUserPrivacyConsent", {{"required", required}}); }
    void StartInit(const std::string& appId) override {
        RecordCall("push", "StartInit", {{"appId", appId}});
        initing_ = true;
    }
    void EndInit() override {
        RecordCall("push", "EndInit");
        started_ = initing_;
    }
    void SetInFocusDisplaying(InFocusDisplay d) override { RecordCall("push", "SetInFocusDisplaying", {{"display", int(d)}}); }
    bool started() override { return started_; }

private:
    bool initing_ = false, started_ = false;
};
}  // namespace

std::shared_ptr<PushService> MakePushStandIn() { return std::make_shared<StandIn>(); }

}  // namespace engine::sdk
