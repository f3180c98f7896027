// When observers take their text: one enabled while a scene loads waits for the load to finish;
// one enabled later shows its text at once; a key the table lacks shows nothing.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/localization/ui_text_observer.h"

namespace {

using engine::GameObject;

engine::Text* observed(const std::string& name, const std::string& key) {
    GameObject* go = GameObject::Create(name);
    auto* t = go->AddComponent<engine::Text>();
    t->text = "built";
    auto* o = go->AddComponent<game::UITextObserver>();
    o->key = key;
    o->textHolder = t;
    // Outside a scene build a component wakes as it is added, before its fields are set: enable
    // the object again as a screen would when it shows it.
    if (go->activeInHierarchy()) {
        go->SetActive(false);
        go->SetActive(true);
    }
    return t;
}

class ObserverTiming : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::World::Get().Reset();
        engine::SceneManager::ClearBuild();
        engine::Time::SetRealtimeFromFrames(true);
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt("LanguageIndex", 3);  // FRENCH
        game::LanguageHandler::isSceneLoading = true;
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::SceneManager::ClearBuild();
        engine::Time::SetRealtimeFromFrames(false);
        engine::PlayerPrefs::DeleteAll();
        engine::Debug::SetEchoToStderr(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60);
    }
};

TEST_F(ObserverTiming, WaitsForTheLoadThenFollowsAtOnce) {
    engine::Text* during = nullptr;
    std::string seenDuringBuild;
    engine::SceneManager::AddToBuild("Screen", [&] {
        GameObject::Create("TextReader")->AddComponent<game::Localization::TextReader>();
        GameObject::Create("LanguageHandler")->AddComponent<game::LanguageHandler>();
        during = observed("PlayText", "MenuPlay");
    });
    // Subscribed before the scene's handler, so it sees the texts as the build left them.
    int id = engine::SceneManager::sceneLoaded.Add([&](engine::Scene, engine::LoadSceneMode) { seenDuringBuild = during->text; });
    engine::SceneManager::LoadScene("Screen");
    frames(1);
    engine::SceneManager::sceneLoaded.Remove(id);
    EXPECT_EQ(seenDuringBuild, "built") << "no text is taken while the scene is still being built";
    EXPECT_EQ(during->text, "JOUER");
    EXPECT_FALSE(game::LanguageHandler::isSceneLoading);

    engine::Text* later = observed("SettingsSound", "SettingsSound");
    EXPECT_EQ(later->text, "Son") << "an observer enabled after the load shows its text at once";
    engine::Text* unknown = observed("Nothing", "NoSuchKey");
    EXPECT_EQ(unknown->text, "");

    game::LanguageHandler::Instance()->SetLanguageIndex(1);
    EXPECT_EQ(during->text, "खेलें");
    EXPECT_EQ(later->text, "ध्वनि");
}

TEST_F(ObserverTiming, WithoutATableTextsStayAsBuilt) {
    engine::Text* t = nullptr;
    engine::SceneManager::AddToBuild("Bare", [&] {
        GameObject::Create("LanguageHandler")->AddComponent<game::LanguageHandler>();
        t = observed("PlayText", "MenuPlay");
    });
    engine::SceneManager::LoadScene("Bare");
    frames(2);
    EXPECT_EQ(t->text, "built");
}

}  // namespace
