#include "engine/sdk/sign_in_panel.h"

#include "engine/core/world.h"
#include "engine/sdk/panel_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::sdk {

void OpenSignInPanel(const std::string& service, const std::string& account, std::function<void(bool)> answer) {
    GameObject* root = kit::TopCanvas("SdkSignInCanvas", kit::kDialogOrder);
    kit::Backdrop("SdkSignInBackdrop", root, {0, 0, 0, 0.6f});
    kit::Panel("SdkSignInFrame", root, {0.5f, 0.5f}, {0, 0}, {620, 340}, {0.96f, 0.96f, 0.98f, 1})->raycastTarget = false;
    kit::Label("SdkSignInTitle", root, {0.5f, 0.5f}, {0, 110}, {580, 60}, 38, service, {0.12f, 0.2f, 0.45f, 1})->fontStyle = FontStyle::Bold;
    kit::Label("SdkSignInAccount", root, {0.5f, 0.5f}, {0, 30}, {580, 50}, 26, "Continue as " + account, {0.15f, 0.15f, 0.2f, 1});
    Handle<GameObject> h(root);
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    auto finish = [h, shared](bool ok) {
        if (GameObject* r = h.get()) {
            if (r->IsPendingDestroy()) return;
            Destroy(r);
        }
        auto cb = std::move(*shared);
        *shared = nullptr;
        if (cb) cb(ok);
    };
    kit::MakeButton("SdkSignInOk", root, {0.5f, 0.5f}, {-130, -90}, {220, 70}, "Log in", {0.16f, 0.45f, 0.85f, 1}, [finish] { finish(true); });
    kit::MakeButton("SdkSignInCancel", root, {0.5f, 0.5f}, {130, -90}, {220, 70}, "Cancel", {0.45f, 0.47f, 0.52f, 1}, [finish] { finish(false); });
}

void OpenListPanel(const std::string& title, const std::vector<std::string>& lines) {
    GameObject* root = kit::TopCanvas("SdkListCanvas", kit::kDialogOrder);
    kit::Backdrop("SdkListBackdrop", root, {0.03f, 0.06f, 0.05f, 0.95f});
    kit::Label("SdkListTitle", root, {0.5f, 1}, {0, -70}, {900, 70}, 44, title, {0.55f, 0.9f, 0.55f, 1})->fontStyle = FontStyle::Bold;
    float y = -150;
    if (lines.empty()) kit::Label("SdkListEmpty", root, {0.5f, 1}, {0, y}, {900, 44}, 26, "Nothing yet");
    for (size_t i = 0; i < lines.size() && i < 10; ++i, y -= 48)
        kit::Label("SdkListLine" + std::to_string(i), root, {0.5f, 1}, {0, y}, {900, 44}, 26, lines[i]);
    Handle<GameObject> h(root);
    kit::MakeButton("SdkPanelClose", root, {0.5f, 0}, {0, 70}, {220, 70}, "Close", {0.16f, 0.45f, 0.85f, 1}, [h] {
        if (GameObject* r = h.get()) Destroy(r);
    });
}

}  // namespace engine::sdk
