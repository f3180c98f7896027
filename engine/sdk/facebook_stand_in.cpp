// Facebook on a desktop. Settings under "sdk.facebook.": the log-in's "outcome" ("complete",
// "cancel", "fail", or "manual" for the sign-in panel; "fill" false fails it too), "userName",
// "pictureUrl" (the profile picture's address; none when empty) and "shareOutcome"
// ("complete", "cancel", "fail").
#include "engine/platform/settings.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/event_file.h"
#include "engine/sdk/sign_in_panel.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace facebook_side {
using namespace facebook;
const char* const kFacebookKey = "facebook";

std::string userName() { return Settings::GetString("sdk.facebook.userName", "Desktop Player"); }

const char* modeName(ShareDialogMode m) {
    switch (m) {
        case ShareDialogMode::NATIVE: return "NATIVE";
        case ShareDialogMode::WEB: return "WEB";
        case ShareDialogMode::FEED: return "FEED";
        default: return "AUTOMATIC";
    }
}

class FacebookStandIn : public FB, public std::enable_shared_from_this<FacebookStandIn> {
public:
    bool IsInitialized() override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override {
        RecordCall(kFacebookKey, "Init");
        Behaviour b = BehaviourOf(kFacebookKey);
        std::weak_ptr<FacebookStandIn> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b, onInitComplete] {
            auto self = w.lock();
            if (!self) return;
            self->initialized_ = true;
            if (onInitComplete) AnswerQueue::Deliver(b.worker, onInitComplete);
        });
    }
    void ActivateApp() override { RecordCall(kFacebookKey, "ActivateApp", {{"initialized", initialized_}}); }
    bool IsLoggedIn() override { return loggedIn_; }

    void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const ILoginResult&)> cb) override {
        Behaviour b = BehaviourOf(kFacebookKey);
        RecordCall(kFacebookKey, "LogInWithReadPermissions", {{"permissions", permissions}});
        std::weak_ptr<FacebookStandIn> w = shared_from_this();
        auto answer = [w, b, cb](const std::string& how) {
            auto self = w.lock();
            if (!self) return;
            ILoginResult r;
            if (!self->initialized_) r.Error = "The SDK has not been initialised";
            else if (how == "cancel") r.Cancelled = true;
            else if (how != "complete") r.Error = "Log-in failed";
            self->loggedIn_ = r.Error.empty() && !r.Cancelled;
            r.RawResult = self->loggedIn_ ? R"({"user_id":"10000000001"})" : "{}";
            RecordCall(kFacebookKey, "login", {{"ok", self->loggedIn_}, {"cancelled", r.Cancelled}});
            if (cb) AnswerQueue::Deliver(b.worker, [cb, r] { cb(r); });
        };
        if (b.outcome == "manual" && b.fill) {
            OpenSignInPanel(DisplayName(kFacebookKey), userName(), [answer](bool ok) { answer(ok ? "complete" : "cancel"); });
            return;
        }
        std::string how = b.fill ? b.outcome : "fail";
        AnswerQueue::After(b.latency, false, [answer, how] { answer(how); });
    }
    void LogOut() override {
        RecordCall(kFacebookKey, "LogOut");
        loggedIn_ = false;
    }

    void API(const std::string& query, HttpMethod, std::function<void(const IGraphResult&)> cb) override {
        Behaviour b = BehaviourOf(kFacebookKey);
        RecordCall(kFacebookKey, "API", {{"query", query}});
        IGraphResult r;
        if (!loggedIn_) {
            r.Error = "An active access token must be used to query information about the current user.";
        } else if (query.find("picture") != std::string::npos) {
            nlohmann::json data = {{"height", 128}, {"width", 128}, {"is_silhouette", false}};
            std::string url = Settings::GetString("sdk.facebook.pictureUrl");
            if (!url.empty()) data["url"] = url;
            r.RawResult = nlohmann::json{{"data", data}}.dump();
        } else {
            r.RawResult = nlohmann::json{{"name", userName()}, {"id", "10000000001"}}.dump();
        }
        AnswerQueue::After(b.latency, b.worker, [cb, r] {
            if (cb) cb(r);
        });
    }

    void ShareLink(const std::string& contentURL, const std::string& title, const std::string& description,
                   const std::string& photoURL, std::function<void(const IShareResult&)> cb) override {
        Behaviour b = BehaviourOf(kFacebookKey);
        std::string how = Settings::GetString("sdk.facebook.shareOutcome", "complete");
        RecordCall(kFacebookKey, "ShareLink", {{"url", contentURL}, {"title", title}, {"description", description},
                                       {"photo", photoURL}, {"mode", modeName(mode_)}, {"outcome", how}});
        IShareResult r;
        if (how == "cancel") r.Cancelled = true;
        else if (how != "complete") r.Error = "Sharing failed";
        else r.PostId = "10000000001_1";
        AnswerQueue::After(b.latency, b.worker, [cb, r] {
            if (cb) cb(r);
        });
    }

    void SetShareDialogMode(ShareDialogMode m) override {
        RecordCall(kFacebookKey, "SetShareDialogMode", {{"mode", modeName(m)}});
        mode_ = m;
    }
    ShareDialogMode shareDialogMode() override { return mode_; }

    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, AppEventParameter>& parameters) override {
        if (!initialized_) {
            RecordCall(kFacebookKey, "LogAppEvent", {{"event", name}, {"dropped", true}});
            return;
        }
        nlohmann::json params = nlohmann::json::object();
        for (auto& [k, v] : parameters) std::visit([&](auto& x) { params[k] = x; }, v);
        AppendEvent("facebook", "Facebook", name, valueToSum ? nlohmann::json(*valueToSum) : nlohmann::json(nullptr),
                    {{"parameters", params}});
    }

private:
    bool initialized_ = false, loggedIn_ = false;
    ShareDialogMode mode_ = ShareDialogMode::AUTOMATIC;
};
}  // namespace facebook_side
using facebook_side::FacebookStandIn;
}  // namespace

std::shared_ptr<facebook::FB> MakeFacebookStandIn() { return std::make_shared<FacebookStandIn>(); }

}  // namespace engine::sdk
