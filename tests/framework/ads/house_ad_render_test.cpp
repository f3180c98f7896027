// The house ad as the player sees it: "BaseScene" drawn offscreen with the downloaded picture
// on its panel. Set RAILRUN_ADS_SHOT to a file name to keep the frame as a PNG.
#include <httplib.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/backend.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/png_file.h"
#include "engine/scene/scene_manager.h"
#include "framework/ads/halvex_ad_handler_halvex.h"
#include "framework/ads/menu_ad_handler_halvex.h"
#include "tests/framework/ads/ads_fixture.h"

namespace ads_test {
namespace {

// A picture of three bands, red, green and blue from left to right.
std::vector<std::uint8_t> Bands(int w, int h) {
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const int band = x * 3 / w;
            p[0] = band == 0 ? 220 : 20;
            p[1] = band == 1 ? 200 : 30;
            p[2] = band == 2 ? 230 : 40;
            p[3] = 255;
        }
    return rgba;
}

TEST_F(AdsTest, HouseAdPictureFillsThePanelInBaseScene) {
    std::string why;
    std::unique_ptr<engine::GlesBackend> backend = engine::GlesBackend::CreateOffscreen(why);
    if (!backend) GTEST_SKIP() << "no offscreen rendering here: " << why;

    ASSERT_TRUE(engine::WritePng(framework::HalvexAdHandler_Halvex::PicturePath(), 600, 372, Bands(600, 372)));
    common().MenuAd.HalvexAd.PackageName = "com.railrun.metro";
    engine::SceneManager::LoadScene("BaseScene");
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "BaseScene"; }));
    Frames(3);
    auto* menu = framework::MenuAdHandler_Halvex::Instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->MenuAd.get() && menu->MenuAd->activeSelf());

    engine::GlesBackend* gles = backend.get();
    engine::Screen::SetSize(1280, 800);
    engine::Graphics::SetBackend(std::move(backend));
    engine::Graphics::InstallFrameHook();
    Frame();
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    gles->ReadPixelsInto(pixels, w, h);
    engine::Graphics::SetBackend(nullptr);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 800);
    if (const char* out = std::getenv("RAILRUN_ADS_SHOT")) {
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        engine::WritePng(out, w, h, pixels);
    }
    // Rows of the read-back may start at the bottom or the top; the bands are vertical, so a
    // row through the middle tells them apart either way.
    auto at = [&](int x) { return &pixels[(size_t(h / 2) * w + x) * 4]; };
    const int left = w / 2 - 1100 / 3, right = w / 2 + 1100 / 3;
    EXPECT_GT(at(left)[0], 150) << "red band on the left";
    EXPECT_GT(at(w / 2)[1], 150) << "green band in the middle";
    EXPECT_GT(at(right)[2], 150) << "blue band on the right";
}

}  // namespace
}  // namespace ads_test
