// The push service on a desktop: it records how it was set up; no push ever arrives.
#include "engine/sdk/ad_record.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace push_side {
using namespace push;

class PushStandIn : public PushService {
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
}  // namespace push_side
using push_side::PushStandIn;
}  // namespace

std::shared_ptr<push::PushService> MakePushStandIn() { return std::make_shared<PushStandIn>(); }

}  // namespace engine::sdk
