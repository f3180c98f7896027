// AdMob on a desktop: interstitials, the rewarded-video object and banners fill after the
// configured latency, and show the placeholder panel.
#include <algorithm>

#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/world.h"
#include "engine/sdk/ad_panel.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/panel_kit.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace admob_side {
using namespace admob;
const char* const kAdmobKey = "admob";

class Interstitial : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    explicit Interstitial(std::string id) : id_(std::move(id)) {}
    const std::string& adUnitId() const override { return id_; }

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        Behaviour b = BehaviourOf(kAdmobKey);
        RecordAd(kAdmobKey, "interstitial", "request", {{"unit", id_}});
        std::weak_ptr<Interstitial> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self || self->destroyed_) return;
            self->loaded_ = b.fill;
            RecordAd(kAdmobKey, "interstitial", b.fill ? "load" : "fail", {{"unit", self->id_}});
            AnswerQueue::Deliver(b.worker, [self, fill = b.fill] {
                if (fill) self->OnAdLoaded.Invoke();
                else self->OnAdFailedToLoad.Invoke({"No fill"});
            });
        });
    }
    bool IsLoaded() override { return loaded_ && !destroyed_; }

    void Show() override {
        if (!IsLoaded()) {
            RecordAd(kAdmobKey, "interstitial", "show", {{"unit", id_}, {"ready", false}});
            return;
        }
        loaded_ = false;
        Behaviour b = BehaviourOf(kAdmobKey);
        RecordAd(kAdmobKey, "interstitial", "show", {{"unit", id_}});
        auto self = shared_from_this();
        AnswerQueue::Deliver(b.worker, [self] { self->OnAdOpening.Invoke(); });
        OpenAdPanel({DisplayName(kAdmobKey), "Interstitial", b.duration, b.outcome, nullptr, [self, b](bool) {
                         RecordAd(kAdmobKey, "interstitial", "close", {{"unit", self->id_}});
                         AnswerQueue::Deliver(b.worker, [self] { self->OnAdClosed.Invoke(); });
                     }});
    }
    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
    }

private:
    std::string id_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class Rewarded : public RewardBasedVideoAd, public std::enable_shared_from_this<Rewarded> {
public:
    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        Behaviour b = BehaviourOf(kAdmobKey);
        RecordAd(kAdmobKey, "rewarded", "request", {{"unit", adUnitId}});
        std::weak_ptr<Rewarded> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b, adUnitId] {
            auto self = w.lock();
            if (!self) return;
            self->loaded_ = b.fill;
            RecordAd(kAdmobKey, "rewarded", b.fill ? "load" : "fail", {{"unit", adUnitId}});
            AnswerQueue::Deliver(b.worker, [self, fill = b.fill] {
                if (fill) self->OnAdLoaded.Invoke();
                else self->OnAdFailedToLoad.Invoke({"No fill"});
            });
        });
    }
    bool IsLoaded() override { return loaded_; }

    void Show() override {
        if (!loaded_) {
            RecordAd(kAdmobKey, "rewarded", "show", {{"ready", false}});
            return;
        }
        loaded_ = false;
        Behaviour b = BehaviourOf(kAdmobKey);
        RecordAd(kAdmobKey, "rewarded", "show");
        auto self = shared_from_this();
        AnswerQueue::Deliver(b.worker, [self] {
            self->OnAdOpening.Invoke();
            self->OnAdStarted.Invoke();
        });
        OpenAdPanel({DisplayName(kAdmobKey), "Rewarded video", b.duration, b.outcome,
                     [self, b] {
                         RecordAd(kAdmobKey, "rewarded", "reward");
                         AnswerQueue::Deliver(b.worker, [self] { self->OnAdRewarded.Invoke({"coins", 1}); });
                     },
                     [self, b](bool watched) {
                         RecordAd(kAdmobKey, "rewarded", "close", {{"watched", watched}});
                         AnswerQueue::Deliver(b.worker, [self] { self->OnAdClosed.Invoke(); });
                     }});
    }

private:
    bool loaded_ = false;
};

// Removes the banner's strip once its banner object is gone. The object may go on any thread
// (the last reference can be an answer on the worker), so it never touches the scene itself.
class SdkBannerStrip final : public MonoBehaviour {
    RR_COMPONENT(SdkBannerStrip, MonoBehaviour)
public:
    std::weak_ptr<void> owner;
    void Update() override {
        if (owner.expired()) engine::Destroy(gameObject());
    }
};
RR_REGISTER(SdkBannerStrip) {}

// A strip with the network's name where the banner would be.
class Banner : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(std::string id, AdSize size, glm::vec2 anchor, glm::vec2 pos) : id_(std::move(id)), size_(size), anchor_(anchor), pos_(pos) {}

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        Behaviour b = BehaviourOf(kAdmobKey);
        RecordAd(kAdmobKey, "banner", "request", {{"unit", id_}, {"width", size_.width}, {"height", size_.height}});
        std::weak_ptr<Banner> w = shared_from_this();
        AnswerQueue::After(b.latency, false, [w, b] {
            auto self = w.lock();
            if (!self || self->destroyed_) return;
            RecordAd(kAdmobKey, "banner", b.fill ? "load" : "fail", {{"unit", self->id_}});
            if (b.fill) {
                self->loaded_ = true;
                self->hidden_ = false;
                self->refresh();
            }
            AnswerQueue::Deliver(b.worker, [self, fill = b.fill] {
                if (fill) self->OnAdLoaded.Invoke();
                else self->OnAdFailedToLoad.Invoke({"No fill"});
            });
        });
    }
    void Show() override {
        hidden_ = false;
        refresh();
    }
    void Hide() override {
        hidden_ = true;
        refresh();
    }
    void Destroy() override {
        destroyed_ = true;
        removePanel();
    }
    bool visible() const override { return loaded_ && !hidden_ && !destroyed_; }

private:
    std::string id_;
    AdSize size_;
    glm::vec2 anchor_, pos_;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
    Handle<GameObject> panel_;

    void refresh() {
        if (!visible()) {
            if (GameObject* p = panel_.get()) p->SetActive(false);
            return;
        }
        if (!panel_.get()) {
            GameObject* root = kit::TopCanvas("SdkBannerCanvas", kit::kAdOrder - 1);
            auto* strip = kit::Panel("SdkBanner", root, anchor_, pos_, {float(size_.width), float(size_.height)}, {0.95f, 0.95f, 0.97f, 1});
            kit::Label("SdkBannerText", strip->gameObject(), {0.5f, 0.5f}, {0, 0}, {float(size_.width), float(size_.height)},
                       size_.height > 60 ? 26 : 18, DisplayName(kAdmobKey) + " banner", {0.2f, 0.22f, 0.3f, 1});
            root->AddComponent<SdkBannerStrip>()->owner = std::weak_ptr<void>(shared_from_this());
            panel_ = root;
        }
        panel_->SetActive(true);
    }
    void removePanel() {
        if (GameObject* p = panel_.get()) engine::Destroy(p);
        panel_ = nullptr;
    }
};

// Anchors and offsets (canvas units, y up) of the SDK's positions.
void placement(AdPosition p, AdSize s, glm::vec2& anchor, glm::vec2& pos) {
    float hw = s.width / 2.0f, hh = s.height / 2.0f;
    switch (p) {
        case AdPosition::Top: anchor = {0.5f, 1}; pos = {0, -hh}; break;
        case AdPosition::Bottom: anchor = {0.5f, 0}; pos = {0, hh}; break;
        case AdPosition::TopLeft: anchor = {0, 1}; pos = {hw, -hh}; break;
        case AdPosition::TopRight: anchor = {1, 1}; pos = {-hw, -hh}; break;
        case AdPosition::BottomLeft: anchor = {0, 0}; pos = {hw, hh}; break;
        case AdPosition::BottomRight: anchor = {1, 0}; pos = {-hw, hh}; break;
        case AdPosition::Center: anchor = {0.5f, 0.5f}; pos = {0, 0}; break;
    }
}

class AdmobStandIn : public MobileAds {
public:
    void Initialize(const std::string& appId) override { RecordCall(kAdmobKey, "Initialize", {{"appId", appId}}); }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& id) override { return std::make_shared<Interstitial>(id); }
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override {
        if (!rewarded_) rewarded_ = std::make_shared<Rewarded>();
        return rewarded_;
    }
    std::shared_ptr<BannerView> CreateBanner(const std::string& id, AdSize size, AdPosition position) override {
        glm::vec2 anchor{0.5f, 0.5f}, pos{0, 0};
        placement(position, size, anchor, pos);
        return std::make_shared<Banner>(id, size, anchor, pos);
    }
    std::shared_ptr<BannerView> CreateBanner(const std::string& id, AdSize size, int x, int y) override {
        // From the top left of the screen (the 1280 x 800 reference); a position past an edge
        // is kept on screen against that edge.
        float left = std::clamp(float(x), 0.0f, std::max(0.0f, 1280.0f - float(size.width)));
        float top = std::clamp(float(y), 0.0f, std::max(0.0f, 800.0f - float(size.height)));
        return std::make_shared<Banner>(id, size, glm::vec2(0, 1), glm::vec2(left + size.width / 2.0f, -top - size.height / 2.0f));
    }

private:
    std::shared_ptr<Rewarded> rewarded_;
};
}  // namespace admob_side
using admob_side::AdmobStandIn;
}  // namespace

std::shared_ptr<admob::MobileAds> MakeAdMobStandIn() { return std::make_shared<AdmobStandIn>(); }

}  // namespace engine::sdk
