// What the renderer leaves out or simplifies to draw less: surfaces the fog has swallowed, far
// stand-ins of detailed meshes, and the CPU copies of meshes and pictures once they are uploaded.
#include <cmath>

#include "engine/render/backend.h"
#include "engine/render/quality_settings.h"
#include "render_test_support.h"

namespace render_test {
namespace {

using engine::Meshes::Box;

class DrawLess : public RenderTest {
protected:
    void TearDown() override {
        engine::QualitySettings::SetLevel(engine::QualitySettings::Medium);
        RenderTest::TearDown();
    }
};

// ---- fog ----------------------------------------------------------------------------------

struct FogCullCase {
    const char* name;
    const char* shader;
    float nearSide;  // distance from the eye to the box's near face
    float fogCullShare;
    bool drawn;
};

class FogCulling : public DrawLess, public ::testing::WithParamInterface<FogCullCase> {};

// With density 0.01 the fog leaves under 1/512 of a surface's colour from about 250 m on.
TEST_P(FogCulling, LeavesOutOnlyWhatTheFogHides) {
    const FogCullCase& c = GetParam();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = {0, 0, 1, 1};
    engine::RenderSettings::fogDensity = 0.01f;
    engine::QualitySettings::fogCullShare = c.fogCullShare;
    MakeCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1})->farClipPlane = 2000;
    auto* box = MakeMesh(Box(), {0, 0, c.nearSide + 20}, {1, 0, 0, 1}, c.shader);
    box->transform()->SetLocalScale(glm::vec3(40));
    Render();
    EXPECT_EQ(backend->stats().culled, c.drawn ? 0 : 1);
    if (c.drawn) {
        // There (fogged almost to blue where the shader fogs).
        EXPECT_FALSE(Near(Center(), {0, 0, 0})) << Text(Center());
    } else {
        EXPECT_TRUE(Near(Center(), {0, 0, 0})) << "the background, not the box";
    }
}

INSTANTIATE_TEST_SUITE_P(Render, FogCulling,
                         ::testing::Values(FogCullCase{"InTheHaze", "Unlit", 200, 1.0f, true},
                                           FogCullCase{"PastWhereFogHidesAll", "Unlit", 260, 1.0f, false},
                                           FogCullCase{"LitPastWhereFogHidesAll", "Standard", 260, 1.0f, false},
                                           FogCullCase{"InTheHazeAtALowerShare", "Unlit", 220, 0.8f, false},
                                           // The UI shader does not fog, so nothing is hidden.
                                           FogCullCase{"ShaderWithoutFog", "UI", 260, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawLess, NoFogNoFogCulling) {
    engine::RenderSettings::fog = false;
    engine::RenderSettings::fogDensity = 0.01f;
    MakeCamera({0, 0, 0}, {0, 0, 1})->farClipPlane = 2000;
    MakeMesh(Box(), {0, 0, 400}, {1, 0, 0, 1})->transform()->SetLocalScale(glm::vec3(40));
    Render();
    EXPECT_EQ(backend->stats().culled, 0);
    EXPECT_TRUE(Near(Center(), {1, 0, 0}));
}

// ---- far stand-ins ------------------------------------------------------------------------

// A red box whose stand-in is a green one from 50 m and nothing from 200 m.
struct LodCase {
    const char* name;
    float nearSide;
    float lodBias;
    glm::vec3 seen;
};

class LevelsOfDetail : public DrawLess, public ::testing::WithParamInterface<LodCase> {};

TEST_P(LevelsOfDetail, SwapInTheFarMeshByDistance) {
    const LodCase& c = GetParam();
    engine::QualitySettings::lodBias = c.lodBias;
    MakeCamera({0, 0, 0}, {0, 0, 1})->farClipPlane = 2000;
    auto* r = MakeMesh(Box(), {0, 0, c.nearSide + 5}, {1, 1, 1, 1});
    r->transform()->SetLocalScale(glm::vec3(10));
    auto red = Box(), green = Box();
    red->colors.assign(red->positions.size(), {1, 0, 0, 1});
    green->colors.assign(green->positions.size(), {0, 1, 0, 1});
    r->mesh = red;
    r->lods = {{50, green}, {200, nullptr}};
    Render();
    EXPECT_TRUE(Near(Center(), c.seen)) << Text(Center());
}

INSTANTIATE_TEST_SUITE_P(Render, LevelsOfDetail,
                         ::testing::Values(LodCase{"Near", 20, 1, {1, 0, 0}}, LodCase{"Far", 80, 1, {0, 1, 0}},
                                           LodCase{"PastTheLast", 250, 1, {0, 0, 0}},
                                           // A higher quality keeps the detailed mesh twice as far.
                                           LodCase{"FarAtTwiceTheBias", 80, 2, {1, 0, 0}},
                                           LodCase{"NearAtHalfTheBias", 30, 0.5f, {0, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- surfaces without a texture -----------------------------------------------------------

// A surface with no texture is drawn by a shader that fetches none; it must look exactly as it
// does with the white texture set (tint, light and fog alike).
struct PlainCase {
    const char* name;
    const char* shader;
    bool fog;
};

class UntexturedSurfaces : public DrawLess, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(UntexturedSurfaces, LookAsWithTheWhiteTexture) {
    const PlainCase& c = GetParam();
    engine::RenderSettings::fog = c.fog;
    engine::RenderSettings::fogColor = {0, 0, 1, 1};
    engine::RenderSettings::fogDensity = 0.01f;
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeSun({50, 30, 0});
    Rgba seen[2];
    for (int textured = 0; textured < 2; ++textured) {
        auto* r = MakeMesh(Box(), {0, 0, 80}, {0.9f, 0.5f, 0.2f, 1}, c.shader);
        r->transform()->SetLocalScale(glm::vec3(30));
        if (textured) r->material->mainTexture = engine::Texture::White();
        Render();
        seen[textured] = Center();
        r->gameObject()->SetActive(false);
    }
    EXPECT_TRUE(Near(seen[0], glm::vec3(seen[1].r, seen[1].g, seen[1].b) / 255.0f, 1))
        << Text(seen[0]) << " against " << Text(seen[1]);
    if (c.fog) {
        EXPECT_GT(seen[0].b, seen[0].g) << "the fog is laid over it";
    }
}

INSTANTIATE_TEST_SUITE_P(Render, UntexturedSurfaces,
                         ::testing::Values(PlainCase{"Standard", "Standard", false},
                                           PlainCase{"StandardInFog", "Standard", true},
                                           PlainCase{"Unlit", "Unlit", false},
                                           PlainCase{"UnlitInFog", "Unlit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what is kept -------------------------------------------------------------------------

TEST_F(DrawLess, AMeshThatKeepsNoCpuCopyIsFreedOnceUploadedAndStillDrawn) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto mesh = Box({2, 2, 2});
    mesh->keepCpuCopy = false;
    auto* r = MakeMesh(mesh, {0, 0, 5}, {0, 1, 0, 1});
    const engine::Bounds before = mesh->bounds();
    Render();
    EXPECT_TRUE(mesh->cpuDataReleased());
    EXPECT_TRUE(mesh->positions.empty() && mesh->indices.empty() && mesh->colors.empty());
    EXPECT_EQ(mesh->bounds().extents, before.extents) << "bounds outlive the arrays";
    EXPECT_EQ(r->bounds().center, glm::vec3(0, 0, 5));
    Render();
    EXPECT_TRUE(Near(Center(), {0, 1, 0})) << "drawn from the GPU copy";
}

TEST_F(DrawLess, MeshesAndPicturesKeepTheirCopyByDefault) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto mesh = Box();
    auto* r = MakeMesh(mesh, {0, 0, 5}, {1, 1, 1, 1});
    auto picture = std::make_shared<engine::Texture>(4, 4);
    r->material->mainTexture = picture;
    Render();
    EXPECT_FALSE(mesh->cpuDataReleased());
    EXPECT_FALSE(mesh->positions.empty());
    EXPECT_EQ(picture->pixels.size(), 4u * 4u * 4u);
}

TEST_F(DrawLess, APictureThatKeepsNoCpuCopyIsFreedOnceUploadedAndStillDrawn) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto* r = MakeMesh(Box(), {0, 0, 3}, {1, 1, 1, 1});
    auto picture = std::make_shared<engine::Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, 0, 0, 255);
    picture->keepCpuCopy = false;
    r->material->mainTexture = picture;
    Render();
    EXPECT_TRUE(picture->pixels.empty());
    EXPECT_EQ(picture->width, 2);
    Render();
    EXPECT_TRUE(Near(Center(), {0, 0, 1}));
}

// Vertices are packed for the GPU; colours above 1 (brightening) and normals survive it.
TEST_F(DrawLess, PackedVerticesKeepBrightColoursAndNormals) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto bright = Box();
    bright->colors.assign(bright->positions.size(), {2, 0.5f, 0, 1});
    MakeMesh(bright, {0, 0, 5}, {0.25f, 1, 1, 1});
    Render();
    EXPECT_TRUE(Near(Center(), {0.5f, 0.5f, 0})) << Text(Center());

    engine::World::Get().Reset();
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeMesh(Box(), {0, 0, 5}, {1, 0, 0, 1}, "Standard");
    MakeSun({0, 0, 0});  // straight onto the face the camera sees: fully lit
    Render();
    EXPECT_GE(Center().r, 250) << Text(Center());
}

}  // namespace
}  // namespace render_test
