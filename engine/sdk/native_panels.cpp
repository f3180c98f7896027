#include "engine/sdk/native_panels.h"

#include "engine/core/world.h"
#include "engine/sdk/panel_kit.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pad_focus.h"
#include "engine/ui/text.h"

namespace engine::sdk {
namespace {
Handle<GameObject> g_toast, g_loading, g_dialog, g_web;

bool shown(const Handle<GameObject>& h) { return h.get() && !h->IsPendingDestroy(); }
void drop(Handle<GameObject>& h) {
    if (shown(h)) Destroy(h.get());
    h = nullptr;
}
}  // namespace

RR_REGISTER(SdkTimedPanel) { r.Field("left", &SdkTimedPanel::left); }

void SdkTimedPanel::Update() {
    left -= Time::unscaledDeltaTime();
    if (left <= 0) Destroy(transform()->root()->gameObject());
}

void ShowToastPanel(const std::string& text) {
    drop(g_toast);
    GameObject* root = kit::TopCanvas("SdkToastCanvas", kit::kToastOrder);
    Image* box = kit::Panel("SdkToast", root, {0.5f, 0}, {0, 110}, {720, 64}, {0.12f, 0.12f, 0.14f, 0.9f});
    box->raycastTarget = false;
    kit::Label("SdkToastText", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {700, 60}, 26, text);
    root->AddComponent<SdkTimedPanel>()->left = kToastSeconds;
    g_toast = root;
}

void ShowLoadingPanel(const std::string& title, const std::string& message) {
    drop(g_loading);
    GameObject* root = kit::TopCanvas("SdkLoadingCanvas", kit::kDialogOrder - 1);
    kit::Backdrop("SdkLoadingBackdrop", root, {0, 0, 0, 0.45f});
    kit::Panel("SdkLoading", root, {0.5f, 0.5f}, {0, 0}, {460, 170}, {0.97f, 0.97f, 0.98f, 1})->raycastTarget = false;
    kit::Label("SdkLoadingTitle", root, {0.5f, 0.5f}, {0, 35}, {420, 50}, 32, title, {0.1f, 0.1f, 0.15f, 1})->fontStyle = FontStyle::Bold;
    kit::Label("SdkLoadingText", root, {0.5f, 0.5f}, {0, -30}, {420, 40}, 24, message, {0.3f, 0.3f, 0.35f, 1});
    g_loading = root;
}
void DismissLoadingPanel() { drop(g_loading); }

void ShowDialogPanel(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                     std::function<void(const std::string&)> answer) {
    drop(g_dialog);
    GameObject* root = kit::TopCanvas("SdkDialogCanvas", kit::kDialogOrder);
    kit::Backdrop("SdkDialogBackdrop", root, {0, 0, 0, 0.55f});
    kit::Panel("SdkDialog", root, {0.5f, 0.5f}, {0, 0}, {640, 320}, {0.97f, 0.97f, 0.98f, 1})->raycastTarget = false;
    kit::Label("SdkDialogTitle", root, {0.5f, 0.5f}, {0, 110}, {600, 50}, 32, title, {0.1f, 0.1f, 0.15f, 1})->fontStyle = FontStyle::Bold;
    Text* msg = kit::Label("SdkDialogMessage", root, {0.5f, 0.5f}, {0, 30}, {600, 90}, 26, message, {0.2f, 0.2f, 0.25f, 1});
    msg->horizontalOverflow = HorizontalWrapMode::Wrap;
    Handle<GameObject> h(root);
    auto cb = std::make_shared<std::function<void(const std::string&)>>(std::move(answer));
    auto choose = [h, cb](const std::string& a) {
        if (!shown(h)) return;  // answered already
        Destroy(h.get());
        if (*cb) (*cb)(a);
    };
    kit::MakeButton("SdkDialogYes", root, {0.5f, 0.5f}, {140, -95}, {230, 70}, yes, {0.16f, 0.45f, 0.85f, 1}, [choose] { choose("yes"); });
    auto* noButton = kit::MakeButton("SdkDialogNo", root, {0.5f, 0.5f}, {-140, -95}, {230, 70}, no, {0.45f, 0.47f, 0.52f, 1},
                                     [choose] { choose("no"); });
    PadFocus::PreferOnOpen(noButton->gameObject());
    g_dialog = root;
}

void ShowWebPanel(const std::string& link, const std::vector<WebChoice>& choices, std::function<void(const std::string&)> answer) {
    drop(g_web);
    GameObject* root = kit::TopCanvas("SdkWebViewCanvas", kit::kDialogOrder - 2);
    kit::Backdrop("SdkWebView", root, {0.93f, 0.94f, 0.96f, 1});
    kit::Label("SdkWebViewTitle", root, {0.5f, 1}, {0, -90}, {1000, 70}, 44, "Thanks for playing!", {0.1f, 0.15f, 0.3f, 1})->fontStyle = FontStyle::Bold;
    kit::Label("SdkWebViewLink", root, {0.5f, 1}, {0, -160}, {1100, 40}, 20, link.empty() ? "(no page loaded)" : link, {0.35f, 0.38f, 0.45f, 1});
    auto cb = std::make_shared<std::function<void(const std::string&)>>(std::move(answer));
    float x = -float(choices.size() - 1) * 140.0f;
    for (const WebChoice& c : choices) {
        std::string a = c.answer;
        kit::MakeButton(c.button, root, {0.5f, 0.5f}, {x, -40}, {250, 80}, c.label, {0.16f, 0.45f, 0.85f, 1}, [cb, a] {
            if (*cb) (*cb)(a);
        });
        x += 280;
    }
    g_web = root;
}
void HideWebPanel() { drop(g_web); }

}  // namespace engine::sdk
