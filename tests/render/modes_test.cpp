// The run modes this folder serves, in-process: `railrun shot` (its arguments and the picture it
// writes) and the windowed game (no display, and a window nobody sees when asked for by name).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/modes.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/core/world.h"
#include "engine/render/backend.h"
#include "render_test_support.h"

namespace {

class AppModes : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("rr_modes_" + std::to_string(::getpid()) + "_" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        options.dataDir = (dir / "data").string();
        engine::Debug::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::Debug::SetEchoToStderr(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    app::RunOptions options;
};

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
};

class ShotArguments : public AppModes, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(ShotArguments, AreRefusedWithUsageStatus) {
    std::vector<std::string> args = GetParam().args;
    for (auto& a : args)
        if (a == "OUT") a = (dir / "x.png").string();
    EXPECT_EQ(app::RunShot(options, args), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Render, ShotArguments,
    ::testing::Values(BadArgs{"NoScene", {"--out", "OUT"}}, BadArgs{"NoOut", {"--scene", "Startup"}},
                      BadArgs{"UnknownScene", {"--scene", "Nowhere", "--out", "OUT"}},
                      BadArgs{"FlagWithoutValue", {"--scene", "Startup", "--out"}},
                      BadArgs{"UnknownFlag", {"--scene", "Startup", "--out", "OUT", "--zoom", "2"}},
                      BadArgs{"NegativeWait", {"--scene", "Startup", "--out", "OUT", "--wait", "-1"}},
                      BadArgs{"WaitNotANumber", {"--scene", "Startup", "--out", "OUT", "--wait", "soon"}},
                      BadArgs{"SizeWithoutHeight", {"--scene", "Startup", "--out", "OUT", "--size", "640"}},
                      BadArgs{"SizeZero", {"--scene", "Startup", "--out", "OUT", "--size", "0x10"}},
                      BadArgs{"SizeTooLarge", {"--scene", "Startup", "--out", "OUT", "--size", "100000x10"}},
                      BadArgs{"SizeTrailing", {"--scene", "Startup", "--out", "OUT", "--size", "64x48px"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppModes, ShotWritesAPictureOfTheRequestedSize) {
    std::string why;
    if (!render_test::SharedBackend(why)) GTEST_SKIP() << "no offscreen OpenGL ES context: " << why;
    auto out = dir / "startup.png";
    ASSERT_EQ(app::RunShot(options, {"--scene", "Startup", "--out", out.string(), "--size", "96x64", "--wait", "0.1",
                                     "--scenario", "ignored.json"}),
              0);
    engine::Texture t;
    ASSERT_TRUE(t.LoadImageFile(out.string()));
    EXPECT_EQ(t.width, 96);
    EXPECT_EQ(t.height, 64);
    for (size_t i = 3; i < t.pixels.size(); i += 4) ASSERT_EQ(t.pixels[i], 255) << "screenshots are opaque";
}

// Sets environment variables for one test and puts them back after.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AppModes, WindowGameWithoutADisplaySaysSoAndReturnsOne) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "x11");
    env.Set("DISPLAY", ":4093");  // no such server
    env.Set("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(app::RunWindowGame(options, 5.0), 1);
}

TEST_F(AppModes, WindowGamePlaysInAWindowUntilItsTimeIsUp) {
    std::string why;
    if (!render_test::SharedBackend(why)) GTEST_SKIP() << "no OpenGL ES: " << why;
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "offscreen");  // a real SDL window and GL context that nobody sees
    int frames = 0;
    int hook = engine::World::Get().AddHook(engine::FrameHook::EndOfFrame, [&] { ++frames; });
    int drawn = 0;
    int overlay = engine::Graphics::AddOverlay({0, [&](engine::DrawList2D&, int w, int h) {
                                                    EXPECT_EQ(w, 1280);
                                                    EXPECT_EQ(h, 800);
                                                    ++drawn;
                                                }});
    const int rc = app::RunWindowGame(options, 0.3);
    engine::World::Get().RemoveHook(hook);
    engine::Graphics::RemoveOverlay(overlay);
    ASSERT_EQ(rc, 0);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(drawn, frames) << "every frame is drawn, at the window's size";
}

}  // namespace

// A level shot straight from a fresh data folder drives train 1 as a first game would, with
// nothing in the error log (the screens before a level are skipped, not what they leave behind).
TEST_F(AppModes, LevelShotOnAFreshDataFolderChoosesATrainAndLogsNoError) {
    std::string why;
    if (!render_test::SharedBackend(why)) GTEST_SKIP() << "no offscreen OpenGL ES context: " << why;
    std::vector<std::string> errors;
    const int listener = engine::Debug::AddListener([&errors](const engine::LogLine& l) {
        if (l.error) errors.push_back(l.text);
    });
    auto out = dir / "level1.png";
    const int status = app::RunShot(options, {"--scene", "Level1", "--out", out.string(), "--size", "96x64", "--wait", "0.5"});
    engine::Debug::RemoveListener(listener);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}
