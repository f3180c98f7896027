// What gets drawn, by which camera, in which order: camera depth, viewports and clear flags,
// layers and activity, front faces, transparency, text, batching and the target's size.
#include "engine/render/backend.h"
#include "render_test_support.h"

namespace render_test {
namespace {

using engine::Meshes::Box;

// ---- cameras ------------------------------------------------------------------------------

struct CameraCase {
    const char* name;
    bool deeperFirst;        // the depth 1 camera is created before the depth 0 one
    glm::vec4 deeperRect;    // the depth 1 camera's viewport
    engine::CameraClearFlags deeperClear;
    bool deeperEnabled;
    glm::vec3 left, right;   // colours at the middle of each half of the screen
};

class Cameras : public RenderTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(Cameras, DrawInDepthOrderIntoTheirViewports) {
    const CameraCase& c = GetParam();
    // The depth 0 camera clears to red; the depth 1 camera clears to blue (or only depth)
    // and sees a green box that only it can see (layer 5).
    auto makeShallow = [&] {
        engine::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, {1, 0, 0, 1});
        cam->depth = 0;
        cam->cullingMask = ~(1u << 5);
    };
    auto makeDeep = [&] {
        engine::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 1, 1});
        cam->depth = 1;
        cam->rect = c.deeperRect;
        cam->clearFlags = c.deeperClear;
        cam->cullingMask = 1u << 5;
        cam->SetEnabled(c.deeperEnabled);
    };
    if (c.deeperFirst) {
        makeDeep();
        makeShallow();
    } else {
        makeShallow();
        makeDeep();
    }
    auto* box = MakeMesh(Box({0.2f, 0.2f, 0.2f}), {0, 0, 3}, {0, 1, 0, 1});
    box->gameObject()->layer = 5;
    Render();
    EXPECT_TRUE(Near(Pixel(16, 40), c.left)) << "left";
    EXPECT_TRUE(Near(Pixel(48, 40), c.right)) << "right";
}

const glm::vec4 kFull{0, 0, 1, 1}, kRightHalf{0.5f, 0, 0.5f, 1};
constexpr glm::vec3 Red{1, 0, 0}, Blue{0, 0, 1};
INSTANTIATE_TEST_SUITE_P(
    Render, Cameras,
    ::testing::Values(
        CameraCase{"DeeperDrawsLast", false, kFull, engine::CameraClearFlags::SolidColor, true, Blue, Blue},
        CameraCase{"CreationOrderDoesNotMatter", true, kFull, engine::CameraClearFlags::SolidColor, true, Blue, Blue},
        CameraCase{"ViewportRect", false, kRightHalf, engine::CameraClearFlags::SolidColor, true, Red, Blue},
        CameraCase{"DepthOnlyKeepsTheImageBelow", true, kFull, engine::CameraClearFlags::Depth, true, Red, Red},
        CameraCase{"DisabledCameraDrawsNothing", false, kFull, engine::CameraClearFlags::SolidColor, false, Red, Red}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, DepthOnlyCameraDrawsItsObjectsOverTheImageBelow) {
    MakeCamera({0, 0, 0}, {0, 0, 1}, {1, 0, 0, 1})->cullingMask = ~(1u << 5);
    engine::Camera* top = MakeCamera({0, 0, 0}, {0, 0, 1});
    top->depth = 1;
    top->clearFlags = engine::CameraClearFlags::Depth;
    top->cullingMask = 1u << 5;
    MakeMesh(Box(), {0, 0, 3}, {0, 1, 0, 1})->gameObject()->layer = 5;
    Render();
    EXPECT_TRUE(Near(Center(), {0, 1, 0}));
    EXPECT_TRUE(Near(Pixel(1, 1), {1, 0, 0}));
}

TEST_F(RenderTest, NoCameraGivesABlackFrame) {
    MakeMesh(Box(), {0, 0, 3}, {1, 1, 1, 1});
    Render();
    EXPECT_TRUE(Near(Center(), {0, 0, 0}));
}

// ---- what a camera sees -------------------------------------------------------------------

struct VisibilityCase {
    const char* name;
    int layer;
    unsigned cullingMask;
    bool objectActive, rendererEnabled;
    glm::vec3 position, scale;
    bool visible;
    glm::ivec2 probe{32, 24};
};

class Visibility : public RenderTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(Visibility, FollowsLayersActivityAndTheView) {
    const VisibilityCase& c = GetParam();
    MakeCamera({0, 0, 0}, {0, 0, 1})->cullingMask = c.cullingMask;
    auto* r = MakeMesh(Box(), c.position, {0, 1, 0, 1});
    r->transform()->SetLocalScale(c.scale);
    r->gameObject()->layer = c.layer;
    r->SetEnabled(c.rendererEnabled);
    r->gameObject()->SetActive(c.objectActive);
    Render();
    EXPECT_TRUE(Near(Pixel(c.probe.x, c.probe.y), c.visible ? glm::vec3(0, 1, 0) : glm::vec3(0)));
    if (!c.visible && c.objectActive && c.rendererEnabled && (c.cullingMask & (1u << c.layer))) {
        EXPECT_EQ(backend->stats().culled, 1);
    }
}

const glm::vec3 kAhead{0, 0, 3}, kOne{1, 1, 1};
INSTANTIATE_TEST_SUITE_P(
    Render, Visibility,
    ::testing::Values(VisibilityCase{"Default", 0, ~0u, true, true, kAhead, kOne, true},
                      VisibilityCase{"LayerMaskedOut", 3, ~(1u << 3), true, true, kAhead, kOne, false},
                      VisibilityCase{"OnlyItsLayer", 3, 1u << 3, true, true, kAhead, kOne, true},
                      VisibilityCase{"RendererDisabled", 0, ~0u, true, false, kAhead, kOne, false},
                      VisibilityCase{"ObjectInactive", 0, ~0u, false, true, kAhead, kOne, false},
                      VisibilityCase{"BehindTheCamera", 0, ~0u, true, true, {0, 0, -3}, kOne, false},
                      VisibilityCase{"BeyondTheFarPlane", 0, ~0u, true, true, {0, 0, 1200}, kOne, false},
                      // A floor centred behind the camera that reaches well in front of it.
                      VisibilityCase{"CentredBehindButReachingIntoView", 0, ~0u, true, true, {0, -1, -3}, {3, 1, 20},
                                     true, {32, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, BackgroundQueueIsDrawnWhereverItsObjectIs) {
    // Like a sky: the shader puts the mesh around the eye and ignores the object's place.
    engine::Graphics::RegisterShader("Test/AroundTheEye", R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_view;
uniform mat4 u_projection;
void main() {
    vec4 clip = u_projection * vec4(mat3(u_view) * normalize(a_position), 0.0);
    gl_Position = clip.xyww;
})",
                                     R"(#version 300 es
precision highp float;
out vec4 o_color;
void main() { o_color = vec4(0.0, 0.0, 1.0, 1.0); })");
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto* sky = MakeMesh(engine::Meshes::Dome(10), {0, 0, -5000}, {1, 1, 1, 1}, "Test/AroundTheEye");
    sky->material->renderQueue = engine::RenderQueue::Background;
    MakeMesh(Box(), {0, 0, 3}, {0, 1, 0, 1});
    Render();
    EXPECT_TRUE(Near(Pixel(32, 46), {0, 0, 1})) << "the sky";
    EXPECT_TRUE(Near(Center(), {0, 1, 0})) << "in front of the sky";
}

// ---- front faces --------------------------------------------------------------------------

struct FaceCase {
    std::string name;
    std::shared_ptr<engine::Mesh> (*make)();
    glm::vec3 scale;
    glm::vec3 cameraPosition, cameraEuler;
    bool doubleSided;
    bool visible;
    bool closed = false;  // a red box inside shows through if the near side is not drawn
};

// Cameras four units from the origin looking at it, from each side.
struct Side {
    const char* name;
    glm::vec3 position, euler;
};
const Side kSides[] = {{"FromMinusZ", {0, 0, -4}, {0, 0, 0}},   {"FromPlusZ", {0, 0, 4}, {0, 180, 0}},
                       {"FromMinusX", {-4, 0, 0}, {0, 90, 0}},  {"FromPlusX", {4, 0, 0}, {0, -90, 0}},
                       {"FromAbove", {0, 4, 0}, {90, 0, 0}},    {"FromBelow", {0, -4, 0}, {-90, 0, 0}}};

std::vector<FaceCase> FaceCases() {
    std::vector<FaceCase> out;
    struct Closed {
        const char* name;
        std::shared_ptr<engine::Mesh> (*make)();
        glm::vec3 scale;
    };
    const Closed closed[] = {
        {"Box", [] { return engine::Meshes::Box(); }, {1, 1, 1}},
        {"Cylinder", [] { return engine::Meshes::Cylinder(); }, {1, 1, 1}},
        {"Cone", [] { return engine::Meshes::Cone(); }, {1, 1, 1}},
        {"Sphere", [] { return engine::Meshes::Sphere(); }, {1, 1, 1}},
        {"MirroredBox", [] { return engine::Meshes::Box({1, 0.5f, 2}); }, {-1, 1, 1}},
    };
    for (const Closed& c : closed)
        for (const Side& s : kSides)
            out.push_back({std::string(c.name) + s.name, c.make, c.scale, s.position, s.euler, false, true, true});
    auto plane = [] { return engine::Meshes::Plane(2, 2); };
    auto quad = [] { return engine::Meshes::Quad(2, 2); };
    auto dome = [] { return engine::Meshes::Dome(2); };
    out.push_back({"PlaneFromAbove", plane, glm::vec3(1), kSides[4].position, kSides[4].euler, false, true});
    out.push_back({"PlaneFromBelow", plane, glm::vec3(1), kSides[5].position, kSides[5].euler, false, false});
    out.push_back({"DoubleSidedPlaneFromBelow", plane, glm::vec3(1), kSides[5].position, kSides[5].euler, true, true});
    out.push_back({"QuadFromMinusZ", quad, glm::vec3(1), kSides[0].position, kSides[0].euler, false, true});
    out.push_back({"QuadFromPlusZ", quad, glm::vec3(1), kSides[1].position, kSides[1].euler, false, false});
    out.push_back({"DomeFromInsideLookingUp", dome, glm::vec3(1), {0, 0, 0}, {-90, 0, 0}, false, true});
    out.push_back({"DomeFromInsideLookingAcross", dome, glm::vec3(1), {0, 0.5f, 0}, {0, 30, 0}, false, true});
    out.push_back({"DomeFromOutsideAbove", dome, glm::vec3(1), {0, 6, 0}, {90, 0, 0}, false, false});
    return out;
}

class FrontFaces : public RenderTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FrontFaces, AreTheOutsideOfEveryPrimitive) {
    const FaceCase& c = GetParam();
    engine::GameObject* cam = MakeCamera(c.cameraPosition, c.cameraPosition)->gameObject();
    cam->transform()->SetEulerAngles(c.cameraEuler);
    auto* r = MakeMesh(c.make(), {0, 0, 0}, {0, 1, 0, 1});
    r->transform()->SetLocalScale(c.scale);
    r->material->doubleSided = c.doubleSided;
    // Inside-out, a closed shape would still show its far side; the box inside tells them apart.
    if (c.closed) MakeMesh(Box({0.3f, 0.3f, 0.3f}), {0, 0, 0}, {1, 0, 0, 1});
    Render();
    EXPECT_TRUE(Near(Center(), c.visible ? glm::vec3(0, 1, 0) : glm::vec3(0)));
}

INSTANTIATE_TEST_SUITE_P(Render, FrontFaces, ::testing::ValuesIn(FaceCases()),
                         [](const auto& info) { return info.param.name; });

// ---- transparency -------------------------------------------------------------------------

struct BlendCase {
    const char* name;
    glm::vec4 nearColor, farColor;
    bool nearFirst;  // creation order
    glm::vec3 expected;
};

class Transparency : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Transparency, BlendsBackToFrontOverOpaque) {
    const BlendCase& c = GetParam();
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto makeNear = [&] { MakeMesh(engine::Meshes::Quad(4, 4), {0, 0, 3}, c.nearColor); };
    auto makeFar = [&] { MakeMesh(engine::Meshes::Quad(8, 8), {0, 0, 6}, c.farColor); };
    if (c.nearFirst) {
        makeNear();
        makeFar();
    } else {
        makeFar();
        makeNear();
    }
    Render();
    EXPECT_TRUE(Near(Center(), c.expected, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Render, Transparency,
    ::testing::Values(
        // Half green over opaque red, whichever was made first.
        BlendCase{"OverOpaque", {0, 1, 0, 0.5f}, {1, 0, 0, 1}, true, {0.5f, 0.5f, 0}},
        BlendCase{"OverOpaqueMadeLater", {0, 1, 0, 0.5f}, {1, 0, 0, 1}, false, {0.5f, 0.5f, 0}},
        // Two halves over black: the nearer one counts twice as much as the farther one.
        BlendCase{"TwoTransparent", {0, 0, 1, 0.5f}, {0, 1, 0, 0.5f}, true, {0, 0.25f, 0.5f}},
        BlendCase{"TwoTransparentMadeFarFirst", {0, 0, 1, 0.5f}, {0, 1, 0, 0.5f}, false, {0, 0.25f, 0.5f}},
        // An opaque surface in front hides what is behind it, transparent or not.
        BlendCase{"OpaqueInFront", {1, 0, 0, 1}, {0, 1, 0, 0.5f}, false, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transparency, RenderQueueOrdersBeforeDistance) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    auto* nearer = MakeMesh(engine::Meshes::Quad(4, 4), {0, 0, 3}, {0, 0, 1, 0.5f});
    nearer->material->renderQueue = engine::RenderQueue::Transparent;
    auto* farther = MakeMesh(engine::Meshes::Quad(8, 8), {0, 0, 6}, {0, 1, 0, 0.5f});
    farther->material->renderQueue = engine::RenderQueue::Overlay;  // drawn last although farther
    Render();
    EXPECT_TRUE(Near(Center(), {0, 0.5f, 0.25f}, 4));
}

// ---- 3D text ------------------------------------------------------------------------------

TEST_F(RenderTest, TextMeshDrawsWhatTheFontModuleLaysOut) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    engine::GameObject* go = engine::GameObject::Create("Sign");
    go->transform()->SetPosition({0, 0, 3});
    auto* text = go->AddComponent<engine::TextMesh>();
    text->text = "A";
    text->color = {1, 1, 0, 1};
    Render();
    EXPECT_TRUE(Near(Center(), {0, 0, 0})) << "nothing without a font module";

    // Coverage (red) in the atlas's top row only; the glyph quad maps the whole atlas, v up.
    auto atlas = std::make_shared<engine::Texture>(2, 2);
    for (auto& b : atlas->pixels) b = 0;
    atlas->pixels[0] = atlas->pixels[4] = 255;
    atlas->filter = engine::TextureFilter::Nearest;
    atlas->mipmaps = false;
    atlas->Touch();
    auto glyph = engine::Meshes::Quad(2, 2);
    int calls = 0;
    engine::Graphics::SetTextMeshSource([&](const engine::TextMesh& t) {
        ++calls;
        EXPECT_EQ(t.text, "A");
        return engine::Graphics::TextGeometry{glyph, atlas};
    });
    MakeCamera({0, 0, 0}, {0, 0, 1})->depth = 1;  // a second camera lays nothing out again
    Render();
    // The quad spans about 28 pixels each way around the centre (24): the top half shows.
    EXPECT_TRUE(Near(Pixel(32, 30), {1, 1, 0})) << "upper half of the glyph";
    EXPECT_TRUE(Near(Pixel(32, 18), {0, 0, 0})) << "lower half of the glyph";
    EXPECT_EQ(calls, 1);
}

// ---- batching and the target --------------------------------------------------------------

TEST_F(RenderTest, ObjectsSharingAMaterialBindItOnce) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    auto shared = std::make_shared<engine::Material>("Standard");
    auto other = std::make_shared<engine::Material>("Standard");
    for (int i = 0; i < 6; ++i) {
        auto* r = MakeMesh(Box({0.5f, 0.5f, 0.5f}), {float(i - 3), float(i % 3) - 1, 0}, {1, 1, 1, 1});
        r->material = i == 2 ? other : shared;
    }
    Render();
    EXPECT_EQ(backend->stats().drawCalls, 6);
    EXPECT_EQ(backend->stats().materialBinds, 2);
    EXPECT_EQ(backend->stats().programBinds, 1);
}

TEST_F(RenderTest, ReadPixelsFollowsTheTargetSize) {
    MakeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0, 1});
    Render(64, 48);
    Render(30, 10);
    EXPECT_EQ(width(), 30);
    EXPECT_EQ(height(), 10);
    EXPECT_TRUE(Near(Pixel(29, 9), {0, 1, 0}));
}

}  // namespace
}  // namespace render_test
