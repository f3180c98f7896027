// What the screens are made of: every keyed text is in the language table with the same English, the
// rewards agree with the shipped levels, the reward's star scaling, and the pop-up's targets and
// clock for a level the table has and one it has not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/runtime.h"
#include "content/level/level_table.h"
#include "content/screens/screen_economy.h"
#include "content/screens/screen_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "game/localization/language.h"
#include "game/progression/level_complete.h"
#include "game/progression/objective_pop_up.h"

namespace {

class ScreenContent : public ::testing::Test {
protected:
    std::filesystem::path data;
    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("railrun-screen-content-" + std::to_string(::getpid()));
        app::RunOptions o;
        o.headless = true;
        o.dataDir = data.string();
        ASSERT_TRUE(app::Runtime::Init(o));
        engine::Debug::SetEchoToStderr(false);
    }
    void TearDown() override {
        app::Runtime::Shutdown();
        engine::Debug::SetEchoToStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

// The English column of the shipped language table, by key.
std::map<std::string, std::string> ReadTexts() {
    std::ifstream in(LANGUAGE_TABLE, std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), {});
    const auto languages = game::Localization::ParseLanguageTable(table);
    if (languages.empty()) return {};
    return {languages[0].keyValuePair.begin(), languages[0].keyValuePair.end()};
}

TEST_F(ScreenContent, EveryKeyedTextOfTheScreensIsInTheLanguageTableWithItsEnglish) {
    const auto listed = ReadTexts();
    ASSERT_FALSE(listed.empty());
    for (const char* scene : {"LevelComplete", "LevelFail", "LevelSelection", "TrainSelection"}) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene)) << scene;
        engine::World::Get().Frame(1.0 / 60);
    }
    const auto& made = content::screens::MadeTexts();
    ASSERT_GT(made.size(), 20u);
    for (const auto& m : made) {
        auto it = listed.find(m.key);
        ASSERT_NE(it, listed.end()) << m.key << " (" << m.object << ") is not in the language table";
        EXPECT_EQ(it->second, m.english) << m.key;
    }
}

TEST(ScreenEconomy, RewardsAgreeWithTheShippedLevelsAndRiseToTheLast) {
    const auto& rewards = content::screens::LevelRewards();
    ASSERT_EQ(rewards.size(), 15u);
    for (const auto& level : content::LevelTable()) {
        ASSERT_LE(level.level, 15);
        EXPECT_EQ(rewards[size_t(level.level - 1)], level.reward) << "level " << level.level;
    }
    EXPECT_TRUE(std::is_sorted(rewards.begin(), rewards.end()));
    const auto& prices = content::screens::TrainPrices();
    ASSERT_EQ(prices.size(), 6u);
    EXPECT_EQ(prices[0], 0);
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
}

TEST(LevelCompleteReward, StarsScaleTheRewardTruncatedTowardZero) {
    struct Row {
        int reward, stars, paid;
    };
    for (Row r : {Row{1000, 3, 1000}, Row{1000, 2, 750}, Row{1000, 1, 500}, Row{1000, 0, 333}, Row{500, 0, 166},
                  Row{750, 2, 562}, Row{3000, 0, 1000}})
        EXPECT_EQ(game::LevelComplete::ScaledReward(r.reward, r.stars), r.paid) << r.reward << " with " << r.stars;
}

TEST_F(ScreenContent, PopUpShowsTargetsStopsAndClockAndEmptiesForALevelItHasNot) {
    engine::GameObject* go = engine::GameObject::Create("Objective");
    auto* popUp = go->AddComponent<game::ObjectivePopUp>();
    auto text = [&](const char* name) {
        engine::GameObject* t = engine::GameObject::Create(name, go->transform());
        return engine::Handle<engine::Text>(t->AddComponent<engine::Text>());
    };
    popUp->Star1Target = text("Star1Target");
    popUp->Star2Target = text("Star2Target");
    popUp->Star3Target = text("Star3Target");
    popUp->StopsText = text("StopsText");
    popUp->TimeText = text("TimeText");
    popUp->LevelText = text("LevelText");
    popUp->PlayButton = engine::GameObject::Create("GotoLeve", go->transform());
    popUp->maxXP = {600, 275};
    popUp->TotalTime = {95, 600};
    popUp->TotalStops = {2, 3};

    struct Row {
        int level;
        const char *one, *two, *three, *stops, *time;
        bool playable;
    };
    for (Row r : {Row{1, "200XP", "400XP", "600XP", "2", "1:35", true}, Row{2, "91XP", "183XP", "275XP", "3", "10:00", true},
                  Row{3, "--", "--", "--", "--", "--", false}, Row{0, "--", "--", "--", "--", "--", false}}) {
        popUp->ShowObjective(r.level);
        EXPECT_EQ(popUp->LevelText->text, "Level " + std::to_string(r.level));
        EXPECT_EQ(popUp->Star1Target->text, r.one) << r.level;
        EXPECT_EQ(popUp->Star2Target->text, r.two) << r.level;
        EXPECT_EQ(popUp->Star3Target->text, r.three) << r.level;
        EXPECT_EQ(popUp->StopsText->text, r.stops) << r.level;
        EXPECT_EQ(popUp->TimeText->text, r.time) << r.level;
        EXPECT_EQ(popUp->PlayButton->activeSelf(), r.playable) << r.level;
    }
}

}  // namespace

namespace {

// Each signal on the map shows its own level number standing upright on its plate, facing the
// way the camera looks: a number tilted back with the camera's pitch sinks half into the plate.
TEST_F(ScreenContent, MapNumbersStandUprightAndShowTheirLevel) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("LevelSelection"));
    engine::World::Get().Frame(1.0 / 60);
    engine::World::Get().Frame(1.0 / 60);
    engine::GameObject* cam = engine::GameObject::Find("MapCamera");
    ASSERT_NE(cam, nullptr);
    glm::vec3 look = cam->transform()->forward();
    look.y = 0;
    look = glm::normalize(look);
    int plates = 0;
    for (auto& go : engine::World::Get().objects()) {
        if (go->name != "MarkerNumber" && go->name != "MarkerNumberFoot") continue;
        auto* t = go->GetComponent<engine::TextMesh>();
        ASSERT_NE(t, nullptr);
        const std::string marker = go->transform()->parent()->gameObject()->name;
        EXPECT_EQ("LevelMarker" + t->text, marker);
        const glm::vec3 up = go->transform()->up(), ahead = go->transform()->forward();
        EXPECT_GT(glm::dot(up, glm::vec3(0, 1, 0)), 0.9999f) << marker << " is tilted";
        EXPECT_GT(glm::dot(ahead, look), 0.999f) << marker << " does not face the camera's way";
        ++plates;
    }
    EXPECT_GE(plates, 10);
}

}  // namespace
