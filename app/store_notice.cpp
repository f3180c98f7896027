#include "app/store_notice.h"

#include "engine/core/game_object.h"
#include "engine/sdk/panel_kit.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {

void ShowStoreNotice() {
    using namespace engine::sdk;
    const std::string notice = engine::PlayerPrefs::Notice();
    if (notice.empty()) return;
    // Below the toasts, above the game's screens.
    engine::GameObject* root = kit::TopCanvas("StoreNoticeCanvas", kit::kToastOrder - 1);
    engine::Image* bar = kit::Panel("StoreNoticeBar", root, {0.5f, 1}, {0, -26}, {980, 44}, {0.55f, 0.1f, 0.08f, 0.9f});
    bar->raycastTarget = false;
    kit::Label("StoreNotice", bar->gameObject(), {0.5f, 0.5f}, {0, 0}, {960, 40}, 22, notice);
}

}  // namespace app
