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
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace twitter_side {
using namespace twitter;
const char* const kTwitterKey = "twitter";

class TwitterStandIn : public Twitter, public std::enable_shared_from_this<TwitterStandIn> {
public:
    void Init() override {
        RecordCall(kTwitterKey, "Init");
        initialized_ = true;
    }
    void LogIn(std::function<void(const TwitterSession&)> success, std::function<void(const ApiError&)> failure) override {
        Behaviour b = BehaviourOf(kTwitterKey);
        RecordCall(kTwitterKey, "LogIn");
        std::string name = Settings::GetString("sdk.twitter.userName", "desktop_player");
        std::weak_ptr<TwitterStandIn> w = shared_from_this();
        auto answer = [w, b, success, failure, name](bool ok) {
            auto self = w.lock();
            if (!self) return;
            if (!self->initialized_) ok = false;
            if (ok) self->session_ = TwitterSession{20000000002, name, "desktop-token"};
            RecordCall(kTwitterKey, "login", {{"ok", ok}});
            if (ok && success) AnswerQueue::Deliver(b.worker, [success, s = *self->session_] { success(s); });
            if (!ok && failure) {
                ApiError e{self->initialized_ ? 401 : 0, self->initialized_ ? "Log-in failed" : "The kit has not been initialised"};
                AnswerQueue::Deliver(b.worker, [failure, e] { failure(e); });
            }
        };
        if (b.outcome == "manual" && b.fill) {
            OpenSignInPanel(DisplayName(kTwitterKey), "@" + name, answer);
            return;
        }
        bool ok = b.fill && b.outcome == "complete";
        AnswerQueue::After(b.latency, false, [answer, ok] { answer(ok); });
    }
    void LogOut() override {
        RecordCall(kTwitterKey, "LogOut");
        session_.reset();
    }
    std::optional<TwitterSession> Session() override { return session_; }

private:
    bool initialized_ = false;
    std::optional<TwitterSession> session_;
};
}  // namespace twitter_side
using twitter_side::TwitterStandIn;
}  // namespace

std::shared_ptr<twitter::Twitter> MakeTwitterStandIn() { return std::make_shared<TwitterStandIn>(); }

}  // namespace engine::sdk
