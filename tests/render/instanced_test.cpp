// Meshes drawn as copies: each copy lands, turns, sizes and tints as a single mesh moved there
// would; a wood of copies draws the picture its merged mesh did; blocks of copies are left out
// and simplified as a whole.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <vector>

#include "content/level/mesh_kit.h"
#include "engine/render/instanced_mesh.h"
#include "render_test_support.h"

namespace render_test {
namespace {

using engine::InstancedMeshRenderer;
using engine::Mesh;
using engine::MeshInstance;
using engine::MeshInstances;

class Instanced : public RenderTest {
protected:
    InstancedMeshRenderer* MakeCopies(std::shared_ptr<Mesh> mesh, std::vector<MeshInstance> items,
                                      const glm::vec4& color = glm::vec4(1.0f), engine::Transform* parent = nullptr) {
        auto* r = engine::GameObject::Create("Copies", parent)->AddComponent<InstancedMeshRenderer>();
        r->mesh = std::move(mesh);
        r->instances = std::make_shared<MeshInstances>();
        r->instances->items = std::move(items);
        r->material = std::make_shared<engine::Material>("Standard");
        r->material->color = color;
        return r;
    }
    std::vector<std::uint8_t> Frame(int w, int h) {
        Render(w, h);
        std::vector<std::uint8_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = Pixel(x, y);
                out.insert(out.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
            }
        return out;
    }
    void Clear() {
        engine::World::Get().Reset();
    }
};

// Pixels whose channels differ by more than `tolerance`, and how many pixels are not background.
struct FrameDiff {
    int differing = 0, covered = 0;
};
FrameDiff Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance) {
    FrameDiff d;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        bool differs = false, covered = false;
        for (int k = 0; k < 3; ++k) {
            differs |= std::abs(int(a[i + k]) - int(b[i + k])) > tolerance;
            covered |= a[i + k] != 0;
        }
        d.differing += differs;
        d.covered += covered;
    }
    return d;
}

// A box off its own origin and longer one way, so a wrong turn, size or place shows.
std::shared_ptr<Mesh> Lopsided(glm::vec4 color = glm::vec4(1.0f)) {
    auto m = std::make_shared<Mesh>();
    content::kit::AddBox(*m, {0.5f, -0.5f, -0.3f}, {2.5f, 0.7f, 0.3f}, color);
    return m;
}

struct PlaceCase {
    const char* name;
    glm::vec3 position;
    float yawDegrees;
    float scale;
    glm::vec3 parentAt;  // where the renderer's object stands
};

class CopyPlacement : public Instanced, public ::testing::WithParamInterface<PlaceCase> {};

// A copy is drawn as the mesh would be with the copy's place, turn and size as its transform.
TEST_P(CopyPlacement, ACopyDrawsWhereTheMovedMeshDraws) {
    const PlaceCase& c = GetParam();
    auto scene = [&](bool copies) {
        Clear();
        MakeCamera({0, 4, -6}, {0, 0, 1})->farClipPlane = 100;
        MakeSun({50, 30, 0});
        engine::GameObject* parent = engine::GameObject::Create("Parent");
        parent->transform()->SetPosition(c.parentAt);
        if (copies) {
            MakeCopies(Lopsided(), {{c.position, glm::radians(c.yawDegrees), c.scale, glm::vec4(1.0f)}}, {0.9f, 0.5f, 0.2f, 1},
                       parent->transform());
        } else {
            auto* r = MakeMesh(Lopsided(), glm::vec3(0.0f), {0.9f, 0.5f, 0.2f, 1}, "Standard");
            r->transform()->SetParent(parent->transform(), false);
            r->transform()->SetLocalPosition(c.position);
            r->transform()->SetLocalEulerAngles({0, c.yawDegrees, 0});
            r->transform()->SetLocalScale(glm::vec3(c.scale));
        }
        return Frame(96, 72);
    };
    const auto single = scene(false), copy = scene(true);
    const FrameDiff d = Compare(single, copy, 3);
    EXPECT_GT(d.covered, 100) << "the box is in view";
    EXPECT_LE(d.differing, 2) << "of " << d.covered << " covered pixels";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Render, CopyPlacement,
                         ::testing::Values(PlaceCase{"AsItIs", {0, 0, 0}, 0, 1, {0, 0, 0}},
                                           PlaceCase{"Moved", {-2, 1, 3}, 0, 1, {0, 0, 0}},
                                           PlaceCase{"TurnedAQuarter", {0, 0, 0}, 90, 1, {0, 0, 0}},
                                           PlaceCase{"TurnedPastAHalf", {1, 0, 2}, 200, 1, {0, 0, 0}},
                                           PlaceCase{"Larger", {0, -1, 2}, 0, 2.5f, {0, 0, 0}},
                                           PlaceCase{"AllAtOnceUnderAMovedObject", {1, 0, 1}, -35, 1.6f, {-1.5f, 0.5f, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TintCase {
    const char* name;
    float share;  // the vertex colour's alpha
};

class CopyTint : public Instanced, public ::testing::WithParamInterface<TintCase> {};

// The vertex colour's alpha is the share of the copy's tint it takes; the copy is opaque whatever it is.
TEST_P(CopyTint, AVertexTakesItsShareOfTheTint) {
    const float share = GetParam().share;
    const glm::vec3 vertex(0.8f, 0.6f, 0.4f), tint(0.25f, 1.0f, 0.5f);
    MakeCamera({0, 0, -5}, {0, 0, 0});
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};
    auto quad = std::make_shared<Mesh>();
    content::kit::AddFace(*quad, {{-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}}, {0, 0, 1}, glm::vec4(vertex, share));
    MakeCopies(quad, {{glm::vec3(0.0f), 0, 1, glm::vec4(tint, 1)}});
    Render();
    // No sun: ambient only, at 0.85 for a face looking along the horizon.
    const glm::vec3 expected = vertex * glm::mix(glm::vec3(1.0f), tint, share) * 0.85f;
    EXPECT_TRUE(Near(Center(), expected)) << Text(Center());
    EXPECT_EQ(Center().a, 255) << "opaque";
}

INSTANTIATE_TEST_SUITE_P(Render, CopyTint,
                         ::testing::Values(TintCase{"None", 0.0f}, TintCase{"Half", 0.5f}, TintCase{"All", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small wood: both kinds, several sizes and greens, close enough to fill the view.
std::vector<content::kit::TreeSpec> SmallWood() {
    content::kit::Rng rng{11};
    std::vector<content::kit::TreeSpec> wood;
    for (int i = 0; i < 14; ++i) {
        const glm::vec3 p(rng.range(-14, 14), rng.range(-0.5f, 0.5f), rng.range(6, 40));
        wood.push_back(content::kit::PickTree(rng, p, i % 3 == 0 ? glm::vec4(2.5f, 1.0f, 0.4f, 1) : glm::vec4(1.0f)));
    }
    return wood;
}

struct WoodCase {
    const char* name;
    bool far;  // the stand-ins rather than the full trees
};

class WoodOfCopies : public Instanced, public ::testing::WithParamInterface<WoodCase> {};

// The trees as copies of one mesh per kind draw the picture the same trees merged into one mesh drew.
TEST_P(WoodOfCopies, DrawsWhereTheMergedTreesDrew) {
    const bool far = GetParam().far;
    const auto wood = SmallWood();
    auto scene = [&](bool copies) {
        Clear();
        MakeCamera({0, 5, -6}, {0, 3, 20}, {0, 0, 0, 1})->farClipPlane = 200;
        MakeSun({45, 30, 0});
        auto painted = std::make_shared<engine::Material>("Standard");
        if (!copies) {
            auto merged = std::make_shared<Mesh>();
            for (const auto& t : wood) content::kit::AddTree(far ? nullptr : merged.get(), t, far ? merged.get() : nullptr);
            MakeMesh(merged, glm::vec3(0.0f), glm::vec4(1.0f), "Standard");
        } else {
            for (bool evergreen : {true, false}) {
                auto kind = std::make_shared<Mesh>();
                content::kit::AddTreeKind(far ? nullptr : kind.get(), evergreen, far ? kind.get() : nullptr);
                std::vector<MeshInstance> items;
                for (const auto& t : wood)
                    if (t.evergreen == evergreen) items.push_back(content::kit::TreeCopy(t));
                MakeCopies(kind, items);
            }
        }
        return Frame(160, 120);
    };
    const auto merged = scene(false);
    const int mergedDraws = backend->stats().drawCalls;
    const long mergedTriangles = backend->stats().triangles;
    const auto copies = scene(true);
    EXPECT_EQ(mergedDraws, 1);
    EXPECT_EQ(backend->stats().drawCalls, 2) << "one draw per kind";
    EXPECT_EQ(backend->stats().triangles, mergedTriangles) << "every tree drawn";
    const FrameDiff d = Compare(merged, copies, 3);
    EXPECT_GT(d.covered, 160 * 120 / 5) << "the trees fill a good part of the view";
    EXPECT_LE(d.differing, 4) << "of " << d.covered << " covered pixels";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Render, WoodOfCopies,
                         ::testing::Values(WoodCase{"FullTrees", false}, WoodCase{"StandIns", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockCase {
    const char* name;
    glm::vec3 blockAt;  // the block's copies stand around here
    bool fog;
    int draws;          // 0: left out
    bool standIn;       // drawn with the stand-in
};

class Blocks : public Instanced, public ::testing::WithParamInterface<BlockCase> {};

// A block of copies is left out whole, or drawn whole with the mesh its distance picks.
TEST_P(Blocks, AreLeftOutOrSimplifiedAsAWhole) {
    const BlockCase& c = GetParam();
    engine::RenderSettings::fog = c.fog;
    engine::RenderSettings::fogDensity = 0.01f;  // hides all from about 250 m
    MakeCamera({0, 0, 0}, {0, 0, 1})->farClipPlane = 2000;
    auto near = engine::Meshes::Box(glm::vec3(1.0f));
    auto standIn = engine::Meshes::Quad(1, 1);
    std::vector<MeshInstance> items;
    for (int i = 0; i < 5; ++i) items.push_back({c.blockAt + glm::vec3(float(i) * 3 - 6, 0, float(i % 2) * 4), 0, 2, glm::vec4(1.0f)});
    auto* r = MakeCopies(near, items);
    r->lods.push_back({100, standIn});
    Render();
    EXPECT_EQ(backend->stats().drawCalls, c.draws);
    EXPECT_EQ(backend->stats().culled, c.draws ? 0 : 1);
    if (c.draws) {
        const long perCopy = c.standIn ? 2 : 12;
        EXPECT_EQ(backend->stats().triangles, perCopy * 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Render, Blocks,
                         ::testing::Values(BlockCase{"InViewNear", {0, 0, 20}, false, 1, false},
                                           BlockCase{"InViewPastTheStandInDistance", {0, 0, 150}, false, 1, true},
                                           BlockCase{"BehindTheCamera", {0, 0, -30}, false, 0, false},
                                           BlockCase{"OffToTheSide", {200, 0, 5}, false, 0, false},
                                           BlockCase{"LostInTheFog", {0, 0, 300}, true, 0, false},
                                           BlockCase{"FarWithoutFog", {0, 0, 300}, false, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    std::vector<MeshInstance> items;
    glm::vec3 lo, hi;
};

class CopiesBox : public ::testing::TestWithParam<BoxCase> {};

// The box a block is culled and simplified by holds every copy as it is turned, sized and placed
// (the mesh's box: x 0.5 to 2.5, y -0.5 to 0.7, z -0.3 to 0.3).
TEST_P(CopiesBox, HoldsEveryCopy) {
    const BoxCase& c = GetParam();
    const engine::Bounds mesh{{1.5f, 0.1f, 0.0f}, {1.0f, 0.6f, 0.3f}};
    const engine::Bounds b = engine::InstancesBounds(mesh, c.items);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min()[k], c.lo[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(b.max()[k], c.hi[k], 1e-4f) << "axis " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, CopiesBox,
    ::testing::Values(BoxCase{"None", {}, {0, 0, 0}, {0, 0, 0}},
                      BoxCase{"AsItIs", {{{0, 0, 0}, 0, 1, glm::vec4(1.0f)}}, {0.5f, -0.5f, -0.3f}, {2.5f, 0.7f, 0.3f}},
                      // A quarter turn takes +x to -z, as a rotation of the object about its up axis does.
                      BoxCase{"TurnedSizedAndMoved",
                              {{{10, 0, 0}, glm::half_pi<float>(), 2, glm::vec4(1.0f)}},
                              {9.4f, -1.0f, -5.0f},
                              {10.6f, 1.4f, -1.0f}},
                      BoxCase{"TwoCopies",
                              {{{0, 0, 0}, 0, 1, glm::vec4(1.0f)}, {{-10, 3, 4}, glm::pi<float>(), 1, glm::vec4(1.0f)}},
                              {-12.5f, -0.5f, -0.3f},
                              {2.5f, 3.7f, 4.3f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies changed after their first draw are drawn where they are now; a block without copies draws nothing.
TEST_F(Instanced, MovedCopiesAreDrawnAnewAndNoCopiesDrawNothing) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};
    auto* r = MakeCopies(engine::Meshes::Box(glm::vec3(2.0f)), {{{-3, 0, 0}, 0, 1, glm::vec4(1.0f)}});
    Render();
    const auto lit = [&](int x) { return Pixel(x, height() / 2).r > 100; };
    EXPECT_TRUE(lit(width() / 4) || lit(width() / 4 + 2)) << "on the left";
    EXPECT_FALSE(lit(3 * width() / 4));
    r->instances->items[0].position = {3, 0, 0};
    r->instances->Touch();
    Render();
    EXPECT_FALSE(lit(width() / 4));
    EXPECT_TRUE(lit(3 * width() / 4) || lit(3 * width() / 4 - 2)) << "on the right";
    r->instances->items.clear();
    r->instances->Touch();
    Render();
    EXPECT_EQ(backend->stats().drawCalls, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Sets of one mesh share its vertex array: each still draws its own copies, in any order, also
// after a set was freed and a new one took its place (and perhaps its buffer's name).
TEST_F(Instanced, SetsOfOneMeshEachDrawTheirOwnCopies) {
    engine::Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};
    Render();
    const int arraysBefore = backend->stats().copyArrays;  // other tests' meshes not yet swept
    auto box = engine::Meshes::Box(glm::vec3(1.5f));
    std::vector<InstancedMeshRenderer*> sets;
    for (float x : {-3.0f, 0.0f, 3.0f}) sets.push_back(MakeCopies(box, {{{x, 0, 0}, 0, 1, glm::vec4(1.0f)}}));
    // Screen columns of x = -3, 0, 3 and a row above the boxes (y = 2).
    const auto lit = [&](float x, float y = 0) {
        const int px = int(std::lround(width() * (0.5f + x / 12.0f))), py = int(std::lround(height() * 0.5f + y * width() / 12.0f));
        return Pixel(px, py).r > 100;
    };
    struct Step {
        const char* what;
        std::vector<glm::vec3> expectedAt;  // where copies stand after the step
    };
    const Step steps[] = {
        {"three sets", {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}}},
        {"the middle set drawn last", {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}}},
        {"the middle set freed, a new one above", {{-3, 0, 0}, {0, 2, 0}, {3, 0, 0}}},
    };
    for (int s = 0; s < 3; ++s) {
        if (s == 1) sets[1]->sortingOrder = 10;
        if (s == 2) {
            sets[1]->instances = std::make_shared<MeshInstances>();
            // Frames that count (the camera moves a hair) until the freed set's buffer is given back.
            for (int i = 0; i < 320; ++i) {
                cam->transform()->SetPosition({0, 0, i % 2 ? -10.0f : -10.001f});
                Render();
            }
            cam->transform()->SetPosition({0, 0, -10});
            sets[1]->instances->items = {{{0, 2, 0}, 0, 1, glm::vec4(1.0f)}};
            sets[1]->instances->Touch();
        }
        Render();
        SCOPED_TRACE(steps[s].what);
        EXPECT_EQ(backend->stats().drawCalls, 3);
        EXPECT_LE(backend->stats().copyArrays, arraysBefore + 1) << "one vertex array for the three sets";
        for (const glm::vec3& at : steps[s].expectedAt) EXPECT_TRUE(lit(at.x, at.y)) << at.x << ", " << at.y;
        EXPECT_EQ(lit(0, 0), s < 2) << "the middle place";
        EXPECT_EQ(lit(0, 2), s == 2) << "above the middle";
    }
}

// Copies deferred to their first draw are made once, then (or when their box is asked for first),
// and draw where the same copies made at once draw.
TEST_F(Instanced, DeferredCopiesAreMadeOnceWhenFirstDrawnOrBoxed) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};
    const std::vector<MeshInstance> items = {{{-3, 0, 0}, 0.3f, 1, glm::vec4(1.0f)}, {{2, 1, 0}, 0, 0.5f, glm::vec4(1.0f)}};
    auto* eager = MakeCopies(engine::Meshes::Box(glm::vec3(2.0f)), items);
    const std::vector<std::uint8_t> made = Frame(64, 40);
    const engine::Bounds box = eager->bounds();
    Clear();
    MakeCamera({0, 0, -10}, {0, 0, 0});
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};

    int runs = 0;
    auto* later = MakeCopies(engine::Meshes::Box(glm::vec3(2.0f)), {});
    later->instances->Defer([&runs, items](std::vector<MeshInstance>& out) {
        ++runs;
        out = items;
    });
    EXPECT_TRUE(later->instances->deferred());
    EXPECT_TRUE(later->instances->items.empty());
    EXPECT_EQ(runs, 0) << "nothing is made before it is needed";
    const std::vector<std::uint8_t> drawn = Frame(64, 40);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Compare(made, drawn, 0).differing, 0);
    EXPECT_GT(Compare(made, drawn, 0).covered, 0);
    Frame(64, 40);
    EXPECT_EQ(runs, 1) << "made once";

    later->instances->Defer([items](std::vector<MeshInstance>& out) { out = items; });
    const engine::Bounds b = later->bounds();
    EXPECT_FALSE(later->instances->deferred()) << "the box needs the copies";
    EXPECT_EQ(b.center, box.center);
    EXPECT_EQ(b.extents, box.extents);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace render_test
