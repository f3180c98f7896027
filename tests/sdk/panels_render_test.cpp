// The placeholders drawn offscreen: the ad panel covers the game with its frame, title and
// button, the dialog sits over a dimmed screen. Pictures are written for review.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/platform/java_bridge.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/png_file.h"
#include "engine/sdk/ad_panel.h"
#include "tests/sdk/sdk_test_support.h"

namespace engine::sdktest {
namespace {
constexpr int kW = 1280, kH = 800;

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Mean colour (0..1) of a box given from the top left, in pixels.
    glm::vec3 Mean(int x0, int y0, int x1, int y1) const {
        glm::dvec3 sum(0.0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                sum += glm::dvec3(p[0], p[1], p[2]);
            }
        return glm::vec3(sum / (255.0 * double(x1 - x0) * double(y1 - y0)));
    }
    // Pixels in the box brighter than `level` in every channel (text on a dark panel).
    int Bright(int x0, int y0, int x1, int y1, int level = 200) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += p[0] > level && p[1] > level && p[2] > level;
            }
        return n;
    }
};

class PanelsRender : public SdkTest {
protected:
    static inline std::unique_ptr<GlesBackend> backend;
    static inline std::string whyNot;
    static void TearDownTestSuite() { backend.reset(); }

    bool Render(const std::string& file, Picture& out) {
        if (!backend && whyNot.empty()) backend = GlesBackend::CreateOffscreen(whyNot);
        if (!backend) return false;
        Screen::SetSize(kW, kH);
        Frames(2);
        backend->RenderFrame(kW, kH);
        out.rgba = backend->ReadPixels(out.width, out.height);
        WritePng(std::string(SDK_TEST_OUTPUT_DIR) + "/" + file, out.width, out.height, out.rgba);
        return out.width == kW && out.height == kH;
    }
};

TEST_F(PanelsRender, TheAdPanelCoversTheScreenWithTheNetworksName) {
    sdk::OpenAdPanel({"Vungle", "Interstitial", 5, "manual", nullptr, nullptr});
    Picture p;
    if (!Render("sdk_ad_panel.png", p)) GTEST_SKIP() << whyNot;
    // Corners: the dark backdrop.
    glm::vec3 corner = p.Mean(0, 0, 60, 60);
    EXPECT_LT(corner.x + corner.y + corner.z, 0.4f);
    // The frame in the middle is lighter and bluer than the backdrop.
    glm::vec3 frame = p.Mean(300, 500, 400, 560);
    EXPECT_GT(frame.z, corner.z + 0.08f);
    // The network's name in large white letters across the top of the frame.
    EXPECT_GT(p.Bright(400, 200, 880, 300), 800);
}

TEST_F(PanelsRender, TheDialogShowsItsMessageOverADimmedScreen) {
    AndroidJavaObject plugin("com.halvex.nativefunctionalities.MainActivity");
    plugin.Call("Initilize", "PluginManager");
    plugin.Call("showAlertDialog", "Rail Run", "Do you want to exit?", "Yes", "No", false);
    Picture p;
    if (!Render("sdk_dialog.png", p)) GTEST_SKIP() << whyNot;
    glm::vec3 box = p.Mean(420, 300, 860, 330);
    EXPECT_GT(box.x, 0.85f) << "the dialog is a light box";
    glm::vec3 corner = p.Mean(0, 0, 60, 60);
    EXPECT_LT(corner.x, 0.6f) << "the screen around it is dimmed";
}

}  // namespace
}  // namespace engine::sdktest
