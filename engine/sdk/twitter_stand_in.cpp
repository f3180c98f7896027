// The Twitter kit on a desktop: the log-in answers with a session for "sdk.twitter.userName",
// or fails ("fill" false or outcome "fail"), or waits for the sign-in panel (outcome "manual").
#include "engine/platform/settings.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/sign_in_panel.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
using namespace twitter;
const char* const kKey = "twitter";

class StandIn : public Twitter, public std::enable_shared_from_this<StandIn> {
public:
    void Init() override {
        RecordCall(kKey, "Init");
        initialized_ = true;
    }
    void LogIn(std::function<void(const TwitterSession&)> success, std::function<void(const ApiError&)> failure) override {
        Behaviour b = BehaviourOf(kKey);
        RecordCall(kKey, "LogIn");
        std::string name = Settings::GetString("sdk.twitter.userName", "desktop_player");
        std::weak_ptr<StandIn> w = shared_from_this();
        auto answer = [w, b, success, failure, name](bool ok) {
            auto self = w.lock();
            if (!self) return;
            if (!self->initialized_) ok = false;
            if (ok) self->session_ = TwitterSession{20000000002, name, "desktop-token"};
            RecordCall(kKey, "login", {{"ok", ok}});
            if (ok && success) AnswerQueue::Deliver(b.worker, [success, s = *self->session_] { success(s); });
            if (!ok && failure) {
                ApiError e{self->initialized_ ? 401 : 0, self->initialized_ ? "Log-in failed" : "The kit has not been initialised"};
                AnswerQueue::Deliver(b.worker, [failure, e] { failure(e); });
            }
        };
        if (b.outcome == "manual" && b.fill) {
            OpenSignInPanel(DisplayName(kKey), "@" + name, answer);
            return;
        }
        bool ok = b.fill && b.outcome == "complete";
        AnswerQueue::After(b.latency, false, [answer, ok] { answer(ok); });
    }
    void LogOut() override {
        RecordCall(kKey, "LogOut");
        session_.reset();
    }
    std::optional<TwitterSession> Session() override { return session_; }

private:
    bool initialized_ = false;
    std::optional<TwitterSession> session_;
};
}  // namespace

std::shared_ptr<Twitter> MakeTwitterStandIn() { return std::make_shared<StandIn>(); }

}  // namespace engine::sdk
