// A window that skips unchanged frames: a still screen is drawn once and then shown, and any
// change to what it would draw (an overlay's triangles, a texture's pixels, a camera, an object,
// a mesh, a material, the fog, the clock where a shader reads it, the size, the window losing its
// picture) draws again.
#include <functional>

#include "engine/render/backend.h"
#include "engine/render/instanced_mesh.h"
#include "engine/time/time.h"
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

// A still 3D scene (a paused level) is shown too; every change a player could see draws again.
struct SceneChangeCase {
    const char* name;
    std::function<void(engine::MeshRenderer&, engine::Camera&)> change;
};

class UnchangedScene : public UnchangedFrames, public ::testing::WithParamInterface<SceneChangeCase> {};

TEST_P(UnchangedScene, DrawsAgainAfterTheChange) {
    engine::MeshRenderer* box = MakeMesh(engine::Meshes::Box(), {0, 0, 3}, {1, 1, 1, 1}, "Standard");
    MakeSun({50, 30, 0});
    ASSERT_TRUE(Drawn());
    ASSERT_FALSE(Drawn()) << "a still scene is shown";
    GetParam().change(*box, *camera);
    EXPECT_TRUE(Drawn()) << "after the change";
    EXPECT_FALSE(Drawn()) << "once it is shown";
}

INSTANTIATE_TEST_SUITE_P(
    Render, UnchangedScene,
    ::testing::Values(
        SceneChangeCase{"ObjectMoved", [](engine::MeshRenderer& b, auto&) { b.transform()->SetPosition({0.5f, 0, 3}); }},
        SceneChangeCase{"CameraTurned", [](auto&, engine::Camera& c) { c.transform()->LookAt({1, 0, 1}); }},
        SceneChangeCase{"CameraWider", [](auto&, engine::Camera& c) { c.fieldOfView = 70; }},
        SceneChangeCase{"MaterialColour", [](engine::MeshRenderer& b, auto&) { b.material->color = {1, 0, 0, 1}; }},
        SceneChangeCase{"MaterialParameter", [](engine::MeshRenderer& b, auto&) { b.material->SetFloat("_Glow", 1); }},
        SceneChangeCase{"MaterialTexture", [](engine::MeshRenderer& b, auto&) {
                            b.material->mainTexture = std::make_shared<engine::Texture>(2, 2);
                        }},
        SceneChangeCase{"MeshEdited", [](engine::MeshRenderer& b, auto&) { b.mesh->Touch(); }},
        SceneChangeCase{"MeshReplaced", [](engine::MeshRenderer& b, auto&) { b.mesh = engine::Meshes::Box(); }},
        SceneChangeCase{"ObjectHidden", [](engine::MeshRenderer& b, auto&) { b.gameObject()->SetActive(false); }},
        SceneChangeCase{"FogOn", [](auto&, auto&) { engine::RenderSettings::fog = true; }},
        SceneChangeCase{"SunDimmed", [](auto&, auto&) { engine::Light::sun()->intensity = 0.5f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnchangedFrames, CopiesOfAMeshMovedAreDrawnAgain) {
    engine::GameObject* go = engine::GameObject::Create("Wood");
    auto* wood = go->AddComponent<engine::InstancedMeshRenderer>();
    wood->mesh = engine::Meshes::Box();
    wood->material = std::make_shared<engine::Material>("Standard");
    wood->instances = std::make_shared<engine::MeshInstances>();
    wood->instances->items = {{{-1, 0, 4}}, {{1, 0, 4}}};
    ASSERT_TRUE(Drawn());
    ASSERT_FALSE(Drawn()) << "a still wood is shown";
    wood->instances->items[0].position.y = 0.5f;
    wood->instances->Touch();
    EXPECT_TRUE(Drawn()) << "a copy moved";
    EXPECT_FALSE(Drawn());
}

// Scenery a level makes by code gives up its GPU copy when no frame has wanted it for a while;
// frames shown again (a long pause) are not such frames.
TEST_F(UnchangedFrames, AStillSceneKeepsItsSceneryCopiesHoweverLongItIsShown) {
    int made = 0;
    auto scenery = std::make_shared<engine::Mesh>();
    scenery->keepCpuCopy = false;
    scenery->Defer([&made](engine::Mesh& m) {
        ++made;
        m.Append(*engine::Meshes::Box(), glm::mat4(1.0f));
    });
    MakeMesh(scenery, {0, 0, 3}, {1, 1, 1, 1});
    ASSERT_TRUE(Drawn());
    ASSERT_EQ(made, 1);
    Drawn();  // made by its first drawing, the mesh has a new version: drawn once more
    int dropped = 0;
    for (int i = 0; i < 600; ++i) {
        EXPECT_FALSE(Drawn());
        dropped += backend->stats().meshesDropped;
    }
    EXPECT_EQ(dropped, 0);
    backend->Invalidate();
    EXPECT_TRUE(Drawn());
    EXPECT_EQ(made, 1) << "the copy drawn before the pause is drawn after it";
}

TEST_F(UnchangedFrames, AShaderThatReadsTheClockDrawsWhileTimeRuns) {
    engine::Graphics::RegisterShader("Test/Clock", R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
void main() { gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0); })",
                                     R"(#version 300 es
precision highp float;
uniform float u_time;
out vec4 o_color;
void main() { o_color = vec4(fract(u_time), 0.0, 0.0, 1.0); })");
    MakeMesh(engine::Meshes::Box(), {0, 0, 3}, {1, 1, 1, 1}, "Test/Clock");
    ASSERT_TRUE(Drawn());
    Drawn();  // the frame after the clock stops may be drawn once more
    EXPECT_FALSE(Drawn()) << "the clock stands still between these frames";
    const engine::Time::ClockState before = engine::Time::SaveClock();
    engine::Time::BeginFrame(0.1);
    EXPECT_TRUE(Drawn()) << "the clock moved on";
    engine::Time::RestoreClock(before);
}

TEST_F(UnchangedFrames, SwitchedOffEveryFrameIsDrawn) {
    backend->SkipUnchangedFrames(false);
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(Drawn());
}

}  // namespace
}  // namespace render_test
