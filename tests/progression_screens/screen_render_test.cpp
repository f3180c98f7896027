// The screens drawn offscreen after a real level ending: the stars earned show gold and the rest
// stay empty, and each failure shows its own text. With RAILRUN_SCREEN_SHOTS set to a folder the
// frames are also written there as PNG files, for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "content/level/level_table.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/png_file.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/text.h"
#include "game/level/controller/engine_controller.h"
#include "tests/render/render_test_support.h"

namespace {

constexpr int kW = 1280, kH = 800;

class ScreenRender : public render_test::RenderTest {
protected:
    std::filesystem::path data;
    void SetUp() override {
        RenderTest::SetUp();
        if (!backend) return;
        data = std::filesystem::temp_directory_path() / ("railrun-screen-render-" + std::to_string(::getpid()));
        app::RunOptions o;
        o.headless = true;
        o.dataDir = data.string();
        ASSERT_TRUE(app::Runtime::Init(o));
        engine::Screen::SetSize(kW, kH);
        engine::PlayerPrefs::SetInt("SelTrain", 1);
        engine::PlayerPrefs::SetInt("LevelsUnlocked", 1);
    }
    void TearDown() override {
        if (backend) {
            app::Runtime::Shutdown();
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
        }
        RenderTest::TearDown();
    }
    void Frames(double seconds) {
        for (int i = 0, n = int(seconds * 60); i < n; ++i) engine::World::Get().Frame(1.0 / 60);
    }
    // Drives level 1 to its end through the controller's own call, then lets the screen settle.
    void EndLevel(const std::string& how, int xp) {
        content::PrepareLevelTable();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Level1"));
        Frames(0.2);
        game::EngineController* gm = game::EngineController::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->TotalXP = xp;
        engine::GameObject::Find("GameManager")->SendMessage(how);
        Frames(2.5);
    }
    void Shoot(const std::string& name) {
        Render(kW, kH);
        const char* dir = std::getenv("RAILRUN_SCREEN_SHOTS");
        if (!dir || !*dir) return;
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        backend->ReadPixelsInto(pixels, w, h);
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        engine::WritePng(std::string(dir) + "/" + name + ".png", w, h, pixels);
    }
    static bool Gold(const render_test::Rgba& c) { return c.r > 200 && c.g > 100 && c.b < 90; }
};

TEST_F(ScreenRender, TwoStarsShowGoldAndTheThirdStaysEmpty) {
    EndLevel("LevelCompleted", 12);  // 17 XP is three stars on level 1, 5 a star
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "LevelComplete");
    Shoot("LevelComplete_2stars");
    // The star slots sit on the result panel: left, centre (higher), right.
    const int cx = kW / 2, cy = kH / 2 - 30;
    EXPECT_TRUE(Gold(Pixel(cx - 150, cy + 165))) << render_test::Text(Pixel(cx - 150, cy + 165));
    EXPECT_TRUE(Gold(Pixel(cx, cy + 190))) << render_test::Text(Pixel(cx, cy + 190));
    EXPECT_FALSE(Gold(Pixel(cx + 150, cy + 165))) << render_test::Text(Pixel(cx + 150, cy + 165));
}

TEST_F(ScreenRender, EachFailureShowsItsOwnText) {
    struct Row {
        const char* how;
        const char* text;
    };
    for (Row r : {Row{"TimeOut", "Time Over!"}, Row{"Crashed", "Train Crashed!"}, Row{"WrongStation", "Wrong Station!"}}) {
        EndLevel(r.how, 0);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "LevelFail") << r.how;
        engine::GameObject* msg = engine::GameObject::Find("msg");
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->GetComponent<engine::Text>()->text, r.text);
        Shoot(std::string("LevelFail_") + r.how);
    }
}

}  // namespace
