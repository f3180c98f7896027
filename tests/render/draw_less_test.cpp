// What the renderer leaves out or simplifies to draw less: surfaces the fog has swallowed, far
// stand-ins of detailed meshes, and the CPU copies of meshes and pictures once they are uploaded.
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "content/level/mesh_kit.h"
#include "engine/render/backend.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_manager.h"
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

// Each built-in comes in a form with a texture and a cheaper one without; a program costs the
// driver memory for as long as the context lives, so a form nothing draws is never built.
struct FormsCase {
    const char* name;
    struct Surface {
        const char* shader;
        bool textured;
    };
    std::vector<Surface> surfaces;
    int programs;  // built for the scene's first frames
};

class ProgramForms : public DrawLess, public ::testing::WithParamInterface<FormsCase> {};

TEST_P(ProgramForms, OnlyTheFormsDrawnAreBuilt) {
    const FormsCase& c = GetParam();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogDensity = 0.001f;
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeSun({50, 30, 0});
    float x = -4;
    for (const FormsCase::Surface& s : c.surfaces) {
        auto* r = MakeMesh(Box(), {x, 0, 10}, {1, 1, 1, 1}, s.shader);
        if (s.textured) r->material->mainTexture = engine::Texture::White();
        x += 2;
    }
    // A context of its own, so what earlier tests drew has built nothing yet.
    std::string why;
    auto fresh = engine::GlesBackend::CreateOffscreen(why);
    ASSERT_TRUE(fresh) << why;
    int built = 0;
    for (int frame = 0; frame < 3; ++frame) {
        fresh->RenderFrame(kWidth, kHeight);
        built += fresh->stats().programsBuilt;
        if (frame == 0) {
            EXPECT_EQ(fresh->stats().drawCalls, int(c.surfaces.size()));
        }
    }
    EXPECT_EQ(built, c.programs);
}

INSTANTIATE_TEST_SUITE_P(
    Render, ProgramForms,
    ::testing::Values(FormsCase{"PlainStandard", {{"Standard", false}}, 1},
                      FormsCase{"TexturedStandard", {{"Standard", true}}, 1},
                      FormsCase{"StandardBothForms", {{"Standard", false}, {"Standard", true}}, 2},
                      FormsCase{"PlainStandardAndUnlit", {{"Standard", false}, {"Unlit", false}, {"Unlit", false}}, 1},
                      FormsCase{"TexturedUnlitPlainStandard", {{"Unlit", true}, {"Standard", false}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlit and lit surfaces share a program: in one frame, drawn in either order and with or without
// a texture, an unlit surface shows its colour unlit and a lit one is lit.
struct SharedFormCase {
    const char* name;
    bool textured;
    bool unlitFirst;  // the unlit surface's material sorts first
};
class UnlitBesideLit : public DrawLess, public ::testing::WithParamInterface<SharedFormCase> {};

TEST_P(UnlitBesideLit, EachKeepsItsOwnLook) {
    const SharedFormCase& c = GetParam();
    engine::RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeSun({50, 30, 0}, 0.5f);
    engine::MeshRenderer* surfaces[2];
    for (int k = 0; k < 2; ++k) {
        const bool unlit = (k == 0) == c.unlitFirst;
        surfaces[k] = MakeMesh(Box(), {unlit ? -1.5f : 1.5f, 0, 6}, {0.8f, 0.6f, 0.4f, 1}, unlit ? "Unlit" : "Standard");
        if (c.textured) surfaces[k]->material->mainTexture = engine::Texture::White();
    }
    Render();
    const Rgba unlitPx = Pixel(width() / 2 - width() / 6, height() / 2), litPx = Pixel(width() / 2 + width() / 6, height() / 2);
    EXPECT_TRUE(Near(unlitPx, {0.8f, 0.6f, 0.4f}, 2)) << "unlit: its colour";
    EXPECT_GT(std::abs(litPx.r - unlitPx.r) + std::abs(litPx.g - unlitPx.g), 20) << "lit: " << Text(litPx);
    EXPECT_EQ(backend->stats().programBinds, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Render, UnlitBesideLit,
                         ::testing::Values(SharedFormCase{"PlainUnlitFirst", false, true},
                                           SharedFormCase{"PlainLitFirst", false, false},
                                           SharedFormCase{"TexturedUnlitFirst", true, true},
                                           SharedFormCase{"TexturedLitFirst", true, false}),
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

TEST_F(DrawLess, APreparedMeshIsHandedOverBeforeItsFirstFrame) {
    auto mesh = Box({2, 2, 2});
    mesh->keepCpuCopy = false;
    backend->Prepare(mesh);
    EXPECT_TRUE(mesh->cpuDataReleased()) << "freed at once, not at the first frame";
    auto kept = Box({2, 2, 2});
    backend->Prepare(kept);
    EXPECT_FALSE(kept->cpuDataReleased()) << "a mesh that keeps its copy keeps it";

    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeMesh(mesh, {0, 0, 5}, {0, 1, 0, 1});
    Render();
    EXPECT_EQ(backend->stats().uploads, 0) << "nothing left to upload";
    EXPECT_TRUE(Near(Center(), {0, 1, 0})) << "drawn from the copy made before";
}

// Content settles finished meshes: without a backend that copies them (headless) they keep their
// arrays, less the uvs an untextured material never reads.
TEST_F(DrawLess, SettledMeshesKeepUvsOnlyForAPicture) {
    auto plain = Box(), textured = Box();
    const engine::Material untextured("Standard");
    engine::Material pictured("Standard");
    pictured.mainTexture = std::make_shared<engine::Texture>(2, 2);
    content::kit::Settle(plain, &untextured);
    content::kit::Settle(textured, &pictured);
    EXPECT_TRUE(plain->uvs.empty());
    EXPECT_EQ(textured->uvs.size(), textured->positions.size());
    EXPECT_FALSE(plain->cpuDataReleased()) << "the null backend holds no copy";
    EXPECT_FALSE(plain->keepCpuCopy);

    // Drawn, the uv-less box shows its colour (from 8-bit vertex colours) as before.
    plain->colors.assign(plain->positions.size(), {0.2f, 0.6f, 0.4f, 1});
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeMesh(plain, {0, 0, 5}, {1, 1, 1, 1});
    Render();
    EXPECT_TRUE(Near(Center(), {0.2f, 0.6f, 0.4f})) << Text(Center());
    EXPECT_TRUE(plain->cpuDataReleased());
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

// ---- made when first drawn ------------------------------------------------------------------

// A mesh or picture deferred to its first upload is made once, then, and draws as the eager one.
TEST_F(DrawLess, DeferredMeshesAndPicturesAreMadeOnceWhenFirstDrawn) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    int meshesMade = 0, picturesMade = 0;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->Defer([&meshesMade](engine::Mesh& m) {
        ++meshesMade;
        m.Append(*Box(), glm::mat4(1.0f));
    });
    auto picture = std::make_shared<engine::Texture>();
    picture->Defer(2, 2, [&picturesMade](engine::Texture& t) {
        ++picturesMade;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t.SetPixel(x, y, 0, 255, 0);
    });
    auto* r = MakeMesh(mesh, {0, 0, 3}, {1, 1, 1, 1});
    r->material->mainTexture = picture;
    EXPECT_EQ(picture->width, 2) << "the size is known before the pixels";
    EXPECT_TRUE(mesh->positions.empty());
    EXPECT_TRUE(picture->pixels.empty());
    EXPECT_EQ(meshesMade + picturesMade, 0) << "nothing is made before it is needed";
    Render();
    EXPECT_EQ(meshesMade, 1);
    EXPECT_EQ(picturesMade, 1);
    EXPECT_TRUE(Near(Center(), {0, 1, 0})) << Text(Center());
    Render();
    EXPECT_EQ(meshesMade + picturesMade, 2) << "made once";
}

// What reads a deferred mesh or picture before any draw gets it made first.
TEST_F(DrawLess, ReadingADeferredMeshOrPictureMakesItFirst) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->Defer([](engine::Mesh& m) { m.Append(*Box(glm::vec3(2)), glm::translate(glm::mat4(1.0f), {0, 0, 5})); });
    const engine::Bounds b = mesh->bounds();
    EXPECT_EQ(b.center, glm::vec3(0, 0, 5));
    EXPECT_EQ(b.extents, glm::vec3(1));
    EXPECT_FALSE(mesh->deferred());

    auto merged = std::make_shared<engine::Mesh>();
    auto part = std::make_shared<engine::Mesh>();
    part->Defer([](engine::Mesh& m) { m.Append(*Box(), glm::mat4(1.0f)); });
    merged->Append(*part, glm::mat4(1.0f));
    EXPECT_EQ(merged->positions.size(), Box()->positions.size()) << "appending a deferred mesh appends what it makes";

    engine::Texture picture;
    picture.Defer(2, 1, [](engine::Texture& t) { t.SetPixel(0, 0, 10, 20, 30, 40); });
    picture.SetPixel(1, 0, 1, 2, 3, 4);
    ASSERT_EQ(picture.pixels.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(picture.pixels.begin(), picture.pixels.end()),
              (std::vector<std::uint8_t>{10, 20, 30, 40, 1, 2, 3, 4}))
        << "a pixel set on a deferred picture lands on the made one";
    picture.Defer(1, 1, [](engine::Texture&) { ADD_FAILURE() << "a resized picture drops its maker"; });
    picture.Resize(3, 3);
    picture.Realize();
    EXPECT_EQ(picture.pixels.size(), 36u);
}

// ---- the sky's low-resolution picture, kept between frames --------------------------------

// A sky whose colour changes quickly with the view's direction, so a picture looked up for the
// wrong direction shows.
void RegisterDirectionSky() {
    engine::Graphics::RegisterShader("Test/DirectionSky", R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_dir;
void main() {
    v_dir = a_position;
    vec4 clip = u_projection * vec4(mat3(u_view) * normalize(a_position), 0.0);
    gl_Position = clip.xyww;
})",
                                     R"(#version 300 es
precision highp float;
in vec3 v_dir;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_dir);
    o_color = vec4(0.5 + 0.5 * sin(d.x * 12.0), 0.5 + 0.5 * sin(d.y * 14.0), 0.5 + 0.5 * cos(d.z * 8.0), 1.0);
})");
}

struct KeptSkyCase {
    const char* name;
    glm::vec3 turn;  // Euler degrees from the first frame's view
    bool kept;       // the second frame looks the picture up rather than working it out again
};

class KeptSky : public DrawLess, public ::testing::WithParamInterface<KeptSkyCase> {
protected:
    static constexpr int kW = 320, kH = 240;
    std::vector<Rgba> Frame() {
        Render(kW, kH);
        std::vector<Rgba> out;
        for (int y = 0; y < kH; y += 5)
            for (int x = 0; x < kW; x += 5) out.push_back(Pixel(x, y));
        return out;
    }
    static int LargestDifference(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max({most, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        return most;
    }
};

TEST_P(KeptSky, ATurnedViewFindsEachDirectionWhereThePictureHasIt) {
    const KeptSkyCase& c = GetParam();
    engine::QualitySettings::skyResolution = 0.25f;
    RegisterDirectionSky();
    engine::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->transform()->SetEulerAngles({-20, 10, 0});  // looking a little up, at the sky only
    auto* sky = MakeMesh(engine::Meshes::Sphere(10, 16, 24), {0, 0, 0}, {1, 1, 1, 1}, "Test/DirectionSky");
    sky->material->renderQueue = engine::RenderQueue::Background;
    sky->material->doubleSided = true;
    const std::vector<Rgba> first = Frame();
    EXPECT_EQ(backend->stats().skyPictures, 1);

    cam->transform()->SetEulerAngles(glm::vec3(-20, 10, 0) + c.turn);
    const std::vector<Rgba> second = Frame();
    EXPECT_EQ(backend->stats().skyPictures, c.kept ? 0 : 1);
    // The same view again until its picture is worked out afresh.
    std::vector<Rgba> fresh;
    for (int i = 0; i < 8 && fresh.empty(); ++i) {
        std::vector<Rgba> f = Frame();
        if (backend->stats().skyPictures == 1) fresh = std::move(f);
    }
    ASSERT_FALSE(fresh.empty()) << "the picture is never worked out again";
    if (c.turn != glm::vec3(0.0f)) {
        EXPECT_GT(LargestDifference(first, fresh), 30) << "the turn shows";
    }
    // Filtering a quarter-size picture sampled elsewhere moves colours by a few steps only.
    EXPECT_LE(LargestDifference(second, fresh), 6);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Render, KeptSky,
                         ::testing::Values(KeptSkyCase{"Still", {0, 0, 0}, true},
                                           KeptSkyCase{"TurnedALittle", {0, 1.5f, 0}, true},
                                           KeptSkyCase{"TiltedAndRolledALittle", {1, 0, 1}, true},
                                           KeptSkyCase{"TurnedPastItsMargin", {0, 25, 0}, false},
                                           KeptSkyCase{"TurnedRound", {0, 180, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawLess, AKeptSkyIsWorkedOutAfreshEveryFewFramesAndWhenWhatItShowsMayHaveChanged) {
    engine::QualitySettings::skyResolution = 0.25f;
    RegisterDirectionSky();
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto* sky = MakeMesh(engine::Meshes::Sphere(10, 16, 24), {0, 0, 0}, {1, 1, 1, 1}, "Test/DirectionSky");
    sky->material->renderQueue = engine::RenderQueue::Background;
    sky->material->doubleSided = true;
    int pictures = 0;
    for (int i = 0; i < 12; ++i) {
        Render(160, 120);
        pictures += backend->stats().skyPictures;
    }
    // Clouds drift and the sun moves: a kept picture is never many frames old.
    EXPECT_GE(pictures, 3);
    EXPECT_LT(pictures, 12);
    Render(200, 120);
    EXPECT_EQ(backend->stats().skyPictures, 1) << "a new size";
    engine::QualitySettings::skyResolution = 0.5f;
    Render(200, 120);
    EXPECT_EQ(backend->stats().skyPictures, 1) << "a new share of the view";
    sky->material = std::make_shared<engine::Material>("Test/DirectionSky");
    sky->material->renderQueue = engine::RenderQueue::Background;
    sky->material->doubleSided = true;
    Render(200, 120);
    EXPECT_EQ(backend->stats().skyPictures, 1) << "another sky";
    Render(200, 120);
    ASSERT_EQ(backend->stats().skyPictures, 0);
    sky->gameObject()->SetActive(false);
    Render(200, 120);
    sky->gameObject()->SetActive(true);
    Render(200, 120);
    EXPECT_EQ(backend->stats().skyPictures, 1) << "after a frame without the sky";
    EXPECT_TRUE(errors.empty());
}

// ---- scenery made again ----------------------------------------------------------------------

// Scenery as content makes it: deferred, keeping no CPU copy; `made` counts its makings.
std::shared_ptr<engine::Mesh> Scenery(int& made, const glm::vec4& colour) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Scenery";
    m->keepCpuCopy = false;
    m->Defer([&made, colour](engine::Mesh& mesh) {
        ++made;
        mesh.Append(*Box(glm::vec3(2)), glm::mat4(1.0f));
        mesh.colors.assign(mesh.positions.size(), colour);
    });
    return m;
}

class SceneryCopies : public DrawLess {
protected:
    void SetUp() override {
        DrawLess::SetUp();
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogColor = {0, 0, 0, 1};
        engine::RenderSettings::fogDensity = 0.01f;  // hides all from about 250 m on
    }
    // Frames enough for an unwanted copy to be given up; returns how many were.
    int RenderAWhile() {
        int dropped = 0;
        for (int i = 0; i < 320; ++i) {
            Render();
            dropped += backend->stats().meshesDropped;
        }
        return dropped;
    }
};

// Prepared, scenery is made once for its box and keeps nothing; the first frame that wants it
// makes it again and copies it; drawn frame after frame, it is made no more.
TEST_F(SceneryCopies, PreparedSceneryIsCopiedWhenFirstWanted) {
    int made = 0;
    auto mesh = Scenery(made, {0, 1, 0, 1});
    backend->Prepare(mesh);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(mesh->cpuDataReleased());
    EXPECT_TRUE(mesh->positions.empty());
    const std::uint64_t version = mesh->version();
    EXPECT_EQ(mesh->bounds().extents, glm::vec3(1)) << "the box is known without making it again";
    EXPECT_EQ(made, 1);

    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeMesh(mesh, {0, 0, 5}, {1, 1, 1, 1});
    Render();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(Near(Center(), {0, 1, 0})) << Text(Center());
    EXPECT_TRUE(mesh->cpuDataReleased()) << "freed again once copied";
    EXPECT_EQ(mesh->version(), version) << "made again, it is the same mesh";
    EXPECT_EQ(RenderAWhile(), 0) << "a copy in use is kept";
    EXPECT_EQ(made, 2);
}

// Where scenery waits while frames go by, and whether its copy is given up meanwhile.
struct WaitCase {
    const char* name;
    glm::vec3 at;
    bool givenUp;
};

class SceneryWaiting : public SceneryCopies, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SceneryWaiting, UnwantedCopiesAreGivenUpAndMadeAgainOnReturn) {
    const WaitCase& c = GetParam();
    int made = 0;
    auto mesh = Scenery(made, {1, 0, 0, 1});
    MakeCamera({0, 0, 0}, {0, 0, 1})->farClipPlane = 2000;
    auto* r = MakeMesh(mesh, {0, 0, 5}, {1, 1, 1, 1});
    Render();
    ASSERT_EQ(made, 1);
    ASSERT_TRUE(Near(Center(), {1, 0, 0})) << Text(Center());

    r->transform()->SetPosition(c.at);
    EXPECT_EQ(RenderAWhile(), c.givenUp ? 1 : 0);
    EXPECT_EQ(made, 1) << "nothing is made while it is not wanted";

    r->transform()->SetPosition({0, 0, 5});
    Render();
    EXPECT_EQ(made, c.givenUp ? 2 : 1);
    EXPECT_TRUE(Near(Center(), {1, 0, 0})) << "drawn as before: " << Text(Center());
}

INSTANTIATE_TEST_SUITE_P(Render, SceneryWaiting,
                         ::testing::Values(WaitCase{"SwallowedByTheFog", {0, 0, 600}, true},
                                           // Only out of sight: turning round must not wait for it.
                                           WaitCase{"BehindTheCamera", {0, 0, -5}, false},
                                           WaitCase{"OffToTheSide", {40, 0, 5}, false},
                                           WaitCase{"InTheHaze", {0, 0, 150}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Out of its detail range the detailed mesh gives up its copy and the stand-in is drawn; back in
// range, the detailed one is made again.
TEST_F(SceneryCopies, ADetailedMeshPastItsRangeIsGivenUp) {
    engine::RenderSettings::fog = false;
    int detailed = 0, standIn = 0;
    auto near = Scenery(detailed, {1, 0, 0, 1}), far = Scenery(standIn, {0, 1, 0, 1});
    MakeCamera({0, 0, 0}, {0, 0, 1})->farClipPlane = 2000;
    auto* r = MakeMesh(near, {0, 0, 25}, {1, 1, 1, 1});
    r->transform()->SetLocalScale(glm::vec3(10));
    r->lods = {{50, far}};
    Render();
    EXPECT_EQ(detailed, 1);
    EXPECT_EQ(standIn, 0) << "a stand-in is made only when it is drawn";
    r->transform()->SetPosition({0, 0, 100});
    EXPECT_EQ(RenderAWhile(), 1);
    EXPECT_TRUE(Near(Center(), {0, 1, 0})) << Text(Center());
    r->transform()->SetPosition({0, 0, 25});
    Render();
    EXPECT_EQ(detailed, 2);
    EXPECT_TRUE(Near(Center(), {1, 0, 0})) << Text(Center());
}

// A mesh that can not be made again as it is keeps its copy however long it is not wanted: one
// changed after its making, one built directly, one that keeps its arrays.
TEST_F(SceneryCopies, OnlyMeshesThatCanBeMadeAgainGiveUpTheirCopy) {
    int made = 0;
    auto changed = Scenery(made, {1, 0, 0, 1});
    changed->Realize();
    changed->colors.assign(changed->positions.size(), {0, 0, 1, 1});
    changed->Touch();
    auto direct = Box();
    direct->keepCpuCopy = false;
    int keptMade = 0;
    auto kept = Scenery(keptMade, {1, 0, 0, 1});
    kept->keepCpuCopy = true;
    EXPECT_FALSE(changed->remakeable());

    MakeCamera({0, 0, 0}, {0, 0, 1})->farClipPlane = 2000;
    std::vector<engine::MeshRenderer*> rs;
    for (const auto& m : {changed, direct, kept}) rs.push_back(MakeMesh(m, {0, 0, 5}, {1, 1, 1, 1}));
    Render();
    for (auto* r : rs) r->transform()->SetPosition({0, 0, 600});
    EXPECT_EQ(RenderAWhile(), 0);
    for (auto* r : rs) r->gameObject()->SetActive(false);
    rs[0]->gameObject()->SetActive(true);
    rs[0]->transform()->SetPosition({0, 0, 5});
    Render();
    EXPECT_TRUE(Near(Center(), {0, 0, 1})) << "the changed mesh as changed: " << Text(Center());
    EXPECT_EQ(made + keptMade, 2);
}

// Made by code and keeping no copy, a picture and a scenery mesh are made again (the same) for a
// second context, while the first keeps drawing from its copy without making them again.
TEST_F(SceneryCopies, WhatKeepsNoCopyIsMadeAgainForAnotherContext) {
    engine::RenderSettings::fog = false;
    int meshesMade = 0, picturesMade = 0;
    auto mesh = Scenery(meshesMade, {1, 1, 1, 1});
    auto picture = std::make_shared<engine::Texture>();
    picture->keepCpuCopy = false;
    picture->Defer(2, 2, [&picturesMade](engine::Texture& t) {
        ++picturesMade;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t.SetPixel(x, y, 0, 0, 255);
    });
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeMesh(mesh, {0, 0, 5}, {1, 1, 1, 1})->material->mainTexture = picture;
    Render();
    ASSERT_TRUE(Near(Center(), {0, 0, 1})) << Text(Center());
    EXPECT_TRUE(picture->pixels.empty()) << "freed once uploaded";
    const std::uint64_t version = picture->version();

    std::string why;
    auto other = engine::GlesBackend::CreateOffscreen(why);
    ASSERT_TRUE(other) << why;
    other->RenderFrame(kWidth, kHeight);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = other->ReadPixels(w, h);
    ASSERT_EQ(px.size(), size_t(w) * size_t(h) * 4);
    const size_t at = (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
    EXPECT_TRUE(Near({px[at], px[at + 1], px[at + 2], px[at + 3]}, {0, 0, 1}))
        << "the second context draws the same picture on the same mesh";
    EXPECT_EQ(meshesMade, 2);
    EXPECT_EQ(picturesMade, 2);
    EXPECT_EQ(picture->version(), version);
    EXPECT_TRUE(picture->pixels.empty());
    other.reset();

    Render();
    EXPECT_TRUE(Near(Center(), {0, 0, 1})) << Text(Center());
    EXPECT_EQ(meshesMade + picturesMade, 4) << "the first context still has its copies";
}


// ---- a new scene ------------------------------------------------------------------------

// The GPU copies of a scene just destroyed are freed before the next scene's are made: at its
// first frame, or at its first upload when it hands meshes over while being built.
struct CopiesSceneCase {
    const char* name;
    bool uploadWhileBuilt;
};

class CopiesOfAScene : public RenderTest, public ::testing::WithParamInterface<CopiesSceneCase> {
protected:
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearBuild();
        RenderTest::TearDown();
    }
};

TEST_P(CopiesOfAScene, FreesTheCopiesOfTheSceneBefore) {
    constexpr int kBoxes = 6;
    size_t heldInBuild = 0;
    engine::SceneManager::Reset();
    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild("Crowded", [this] {
        MakeCamera({0, 0, 0}, {0, 0, 1});
        for (int i = 0; i < kBoxes; ++i) {
            auto* r = MakeMesh(Box(), {float(i) - 2.5f, 0, 8}, {1, 1, 1, 1});
            r->material->mainTexture = std::make_shared<engine::Texture>(4, 4);
        }
    });
    engine::SceneManager::AddToBuild("Bare", [this, &heldInBuild] {
        MakeCamera({0, 0, 0}, {0, 0, 1});
        auto mesh = Box();
        MakeMesh(mesh, {0, 0, 5}, {0, 1, 0, 1});
        if (GetParam().uploadWhileBuilt) {
            backend->Prepare(mesh);
            heldInBuild = backend->copiesHeld();
        }
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Crowded"));
    engine::World::Get().Frame(1.0 / 60);
    Render();
    const size_t crowded = backend->copiesHeld();
    ASSERT_GE(crowded, size_t(2 * kBoxes));

    ASSERT_TRUE(engine::SceneManager::LoadScene("Bare"));
    engine::World::Get().Frame(1.0 / 60);
    if (GetParam().uploadWhileBuilt) {
        EXPECT_LE(heldInBuild + 2 * kBoxes, crowded + 1) << "freed before the new scene's first upload";
    }
    Render();
    EXPECT_LE(backend->copiesHeld() + 2 * kBoxes, crowded + 1) << "the crowded scene's boxes and pictures are gone";
    EXPECT_TRUE(Near(Center(), {0, 1, 0})) << "the new scene is drawn";
}

INSTANTIATE_TEST_SUITE_P(Render, CopiesOfAScene,
                         ::testing::Values(CopiesSceneCase{"AtTheFirstFrame", false}, CopiesSceneCase{"AtTheFirstUpload", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace render_test
