// The objects that live for the whole run: a screen that carries its own copies leaves exactly
// one of each alive, the first one, across any number of loads.
#include <gtest/gtest.h>

#include "content/screens/menu_widgets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "game/localization/text_reader.h"
#include "game/progression/bg_sound_manager.h"
#include "game/progression/free_gift_count_down.h"
#include "game/progression/screen_fade.h"

namespace {

template <class T>
size_t alive() {
    size_t n = 0;
    for (T* t : engine::FindObjectsOfType<T>(true)) n += t->gameObject()->IsPendingDestroy() ? 0 : 1;
    return n;
}

TEST(RunServices, ALaterSceneKeepsTheFirstOfEach) {
    engine::Debug::SetEchoToStderr(false);
    engine::World::Get().Reset();
    engine::SceneManager::ClearBuild();
    engine::Time::SetRealtimeFromFrames(true);
    engine::SceneManager::AddToBuild("A", [] { content::screens::AddRunServices(); });
    engine::SceneManager::AddToBuild("B", [] { content::screens::AddRunServices(); });
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60);
    };
    engine::SceneManager::LoadScene("A");
    frames(3);
    game::screenfade* fade = game::screenfade::instance.get();
    game::BGSoundManager* sound = game::BGSoundManager::instance.get();
    game::FreeGiftCountDown* gift = game::FreeGiftCountDown::instance.get();
    game::Localization::TextReader* reader = game::Localization::TextReader::Instance.get();
    ASSERT_TRUE(fade && sound && gift && reader);
    for (const char* next : {"B", "A", "B"}) {
        SCOPED_TRACE(next);
        engine::SceneManager::LoadScene(next);
        frames(3);
        EXPECT_EQ(alive<game::screenfade>(), 1u);
        EXPECT_EQ(alive<game::BGSoundManager>(), 1u);
        EXPECT_EQ(alive<game::FreeGiftCountDown>(), 1u);
        EXPECT_EQ(alive<game::Localization::TextReader>(), 1u);
        EXPECT_EQ(game::screenfade::instance.get(), fade);
        EXPECT_EQ(game::BGSoundManager::instance.get(), sound);
        EXPECT_EQ(game::FreeGiftCountDown::instance.get(), gift);
        EXPECT_EQ(game::Localization::TextReader::Instance.get(), reader);
    }
    EXPECT_TRUE(sound->Source(0) && sound->Source(0)->isPlaying()) << "the music plays on through the loads";
    engine::World::Get().Reset();
    engine::SceneManager::ClearBuild();
    engine::Time::SetRealtimeFromFrames(false);
    engine::Debug::SetEchoToStderr(true);
}

}  // namespace
