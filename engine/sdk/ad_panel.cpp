#include "engine/sdk/ad_panel.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/sdk/panel_kit.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::sdk {

RR_REGISTER(SdkAdPanel) {
    r.Field("elapsed", &SdkAdPanel::elapsed);
    r.Field("finished", &SdkAdPanel::finished);
}

void SdkAdPanel::Update() {
    if (closed) return;
    elapsed += Time::unscaledDeltaTime();
    if (Text* t = countdown.get()) {
        int left = int(std::ceil(std::max(0.0, show.duration - elapsed)));
        t->text = finished ? "Thanks for watching" : "Ad ends in " + std::to_string(left) + " s";
    }
    if (show.outcome == "early" && elapsed >= show.duration / 2 && !finished) {
        Close();
        return;
    }
    if (!finished && elapsed >= show.duration) {
        Finish();
        if (show.outcome == "complete") Close();
    }
}

void SdkAdPanel::Finish() {
    if (finished || closed) return;
    finished = true;
    if (GameObject* s = skipButton.get()) s->SetActive(false);
    if (GameObject* c = closeButton.get()) c->SetActive(true);
    if (show.onFinished) show.onFinished();
}

void SdkAdPanel::Close() {
    if (closed) return;
    closed = true;
    auto onClosed = show.onClosed;
    bool watched = finished;
    // The canvas is the panel's root: it goes with it.
    Destroy(transform()->root()->gameObject());
    if (onClosed) onClosed(watched);
}

SdkAdPanel* OpenAdPanel(AdShow show) {
    GameObject* root = kit::TopCanvas("SdkAdCanvas", kit::kAdOrder);
    kit::Backdrop("SdkAdBackdrop", root, {0.04f, 0.05f, 0.08f, 0.97f});
    kit::Panel("SdkAdFrame", root, {0.5f, 0.5f}, {0, 30}, {760, 420}, {0.13f, 0.16f, 0.24f, 1})->raycastTarget = false;
    kit::Label("SdkAdNetwork", root, {0.5f, 0.5f}, {0, 170}, {700, 70}, 48, show.network)->fontStyle = FontStyle::Bold;
    kit::Label("SdkAdKind", root, {0.5f, 0.5f}, {0, 105}, {700, 40}, 26, show.kind + " - test ad", {0.75f, 0.8f, 0.9f, 1});
    kit::Label("SdkAdBody", root, {0.5f, 0.5f}, {0, 20}, {700, 90}, 22,
               "A placeholder stands in for the network's ad on this device.", {0.85f, 0.87f, 0.92f, 1});
    Text* count = kit::Label("SdkAdCountdown", root, {0.5f, 0.5f}, {0, -70}, {700, 40}, 28, "", {0.98f, 0.78f, 0.18f, 1});

    auto* panel = root->AddComponent<SdkAdPanel>();
    panel->show = std::move(show);
    panel->countdown = count;
    Handle<SdkAdPanel> h(panel);
    Button* skip = kit::MakeButton("SdkAdSkip", root, {1, 1}, {-110, -60}, {170, 64}, "Skip", {0.35f, 0.38f, 0.45f, 1}, [h] {
        if (SdkAdPanel* p = h.get()) p->Close();
    });
    Button* close = kit::MakeButton("SdkAdClose", root, {1, 1}, {-110, -60}, {170, 64}, "Close", {0.16f, 0.45f, 0.85f, 1}, [h] {
        if (SdkAdPanel* p = h.get()) p->Close();
    });
    panel->skipButton = skip->gameObject();
    panel->closeButton = close->gameObject();
    close->gameObject()->SetActive(false);
    return panel;
}

}  // namespace engine::sdk
