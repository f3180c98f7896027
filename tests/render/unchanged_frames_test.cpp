// A window that skips unchanged frames: a still screen is drawn once and then shown, and any
// change to what it would draw (an overlay's triangles, a texture's pixels, a camera's clear, the
// size, 3D content, the window losing its picture) draws again.
#include <functional>

#include "engine/render/backend.h"
#include "render_test_support.h"

namespace render_test {
namespace {

class UnchangedFrames : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (!backend) return;
        backend->SkipUnchangedFrames(true);
        camera = MakeCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0.5f, 1});
        picture = std::make_shared<engine::Texture>(2, 2);
        engine::Graphics::AddOverlay({0, [this](engine::DrawList2D& dl, int, int) {
                                          dl.AddRect({8, 8}, {24, 24}, color, picture);
                                      }});
    }
    void TearDown() override {
        if (backend) backend->SkipUnchangedFrames(false);
        RenderTest::TearDown();
    }
    // Draws a frame of the given size and says whether it was drawn.
    bool Drawn(int width = kWidth, int height = kHeight) {
        Render(width, height);
        return !backend->lastFrameSkipped();
    }

public:  // the change cases below reach these
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Texture> picture;
    glm::vec4 color{1, 0, 0, 1};
};

TEST_F(UnchangedFrames, AStillScreenIsDrawnOnceAndThenShown) {
    EXPECT_TRUE(Drawn());
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(Drawn());
    EXPECT_TRUE(Near(Pixel(16, 16), {1, 0, 0})) << "the frame drawn first is what stays";
    EXPECT_TRUE(Near(Pixel(40, 40), {0, 0, 0.5f}));
}

struct ChangeCase {
    const char* name;
    std::function<void(UnchangedFrames&, engine::GlesBackend&, engine::Camera&, engine::Texture&, glm::vec4&)> change;
};

class UnchangedFramesChange : public UnchangedFrames, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(UnchangedFramesChange, DrawsAgainAndThenShowsTheNewFrame) {
    ASSERT_TRUE(Drawn());
    ASSERT_FALSE(Drawn());
    GetParam().change(*this, *backend, *camera, *picture, color);
    EXPECT_TRUE(Drawn()) << "after the change";
    EXPECT_FALSE(Drawn()) << "once it is shown";
}

INSTANTIATE_TEST_SUITE_P(
    Render, UnchangedFramesChange,
    ::testing::Values(
        ChangeCase{"OverlayColour", [](auto&, auto&, auto&, auto&, glm::vec4& c) { c = {0, 1, 0, 1}; }},
        ChangeCase{"TexturePixels", [](auto&, auto&, auto&, engine::Texture& t, auto&) { t.SetPixel(0, 0, 9, 9, 9); }},
        ChangeCase{"TextureReplaced", [](UnchangedFrames& f, auto&, auto&, auto&, auto&) {
                       f.picture = std::make_shared<engine::Texture>(2, 2);
                   }},
        ChangeCase{"CameraClear", [](auto&, auto&, engine::Camera& cam, auto&, auto&) {
                       cam.backgroundColor = {0.5f, 0, 0, 1};
                   }},
        ChangeCase{"CameraSwitchedOff", [](auto&, auto&, engine::Camera& cam, auto&, auto&) { cam.SetEnabled(false); }},
        ChangeCase{"Invalidated", [](auto&, engine::GlesBackend& b, auto&, auto&, auto&) { b.Invalidate(); }},
        ChangeCase{"AnotherOverlay", [](auto&, auto&, auto&, auto&, auto&) {
                       engine::Graphics::AddOverlay(
                           {1, [](engine::DrawList2D& dl, int, int) { dl.AddRect({0, 0}, {4, 4}, {1, 1, 1, 1}); }});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnchangedFrames, ChangedFramesShowWhatChanged) {
    ASSERT_TRUE(Drawn());
    color = {0, 1, 0, 1};
    ASSERT_TRUE(Drawn());
    EXPECT_TRUE(Near(Pixel(16, 16), {0, 1, 0}));
}

TEST_F(UnchangedFrames, ANewSizeIsDrawn) {
    ASSERT_TRUE(Drawn());
    ASSERT_FALSE(Drawn());
    EXPECT_TRUE(Drawn(kWidth - 8, kHeight));
}

TEST_F(UnchangedFrames, ScenesWithMeshesAreAlwaysDrawn) {
    // A 3D scene's shaders read the clock and its objects move: it is never taken as still.
    MakeMesh(engine::Meshes::Box(), {0, 0, 3}, {1, 1, 1, 1});
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(Drawn());
}

TEST_F(UnchangedFrames, SwitchedOffEveryFrameIsDrawn) {
    backend->SkipUnchangedFrames(false);
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(Drawn());
}

}  // namespace
}  // namespace render_test
