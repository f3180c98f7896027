// Screen-space overlays (UI canvases, the immediate-mode pass): exact rectangles, glyph coverage,
// clipping, order, and overlays that come and go while being drawn.
#include "engine/render/backend.h"
#include "render_test_support.h"

namespace render_test {
namespace {

struct RectCase {
    const char* name;
    glm::u8vec4 texel;   // the whole texture
    bool alphaTexture;   // red channel = coverage
    glm::vec4 color;
    glm::vec4 clip;      // w = 0: none
    glm::vec3 inside;    // expected where the rectangle (and the clip) is
};

class OverlayRect : public RenderTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(OverlayRect, CoversExactlyItsRectangle) {
    const RectCase& c = GetParam();
    auto tex = std::make_shared<engine::Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c.texel.r, c.texel.g, c.texel.b, c.texel.a);
    const glm::vec2 lo{10, 20}, hi{30, 36};
    engine::Graphics::AddOverlay({0, [&](engine::DrawList2D& dl, int w, int h) {
                                      EXPECT_EQ(w, kWidth);
                                      EXPECT_EQ(h, kHeight);
                                      dl.AddRect(lo, hi, c.color, tex, {0, 1}, {1, 0}, c.clip, c.alphaTexture);
                                  }});
    Render();
    glm::vec2 clo = lo, chi = hi;
    if (c.clip.z > 0) {
        clo = glm::max(lo, glm::vec2(c.clip.x, c.clip.y));
        chi = glm::min(hi, glm::vec2(c.clip.x + c.clip.z, c.clip.y + c.clip.w));
    }
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool in = x >= clo.x && x < chi.x && y >= clo.y && y < chi.y;
            if (!Near(Pixel(x, y), in ? c.inside : glm::vec3(0))) {
                if (++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << Text(Pixel(x, y));
            }
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Render, OverlayRect,
    ::testing::Values(RectCase{"FullCoverage", {255, 0, 0, 255}, true, {1, 1, 0, 1}, {}, {1, 1, 0}},
                      RectCase{"HalfCoverage", {128, 0, 0, 255}, true, {1, 1, 0, 1}, {}, {0.5f, 0.5f, 0}},
                      RectCase{"NoCoverage", {0, 255, 255, 255}, true, {1, 1, 1, 1}, {}, {0, 0, 0}},
                      RectCase{"ColourTexture", {0, 255, 0, 255}, false, {1, 1, 1, 1}, {}, {0, 1, 0}},
                      RectCase{"TintedAndTranslucent", {255, 255, 255, 255}, false, {0, 0, 1, 0.5f}, {}, {0, 0, 0.5f}},
                      RectCase{"Clipped", {255, 0, 0, 255}, true, {1, 1, 1, 1}, {15, 25, 10, 5}, {1, 1, 1}},
                      RectCase{"ClipOutside", {255, 0, 0, 255}, true, {1, 1, 1, 1}, {40, 0, 10, 10}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, OverlaysDrawInOrderOverTheCameras) {
    MakeCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 1, 1});
    MakeMesh(engine::Meshes::Box(), {0, 0, 2}, {1, 1, 1, 1});
    auto rect = [](glm::vec4 color) {
        return [color](engine::DrawList2D& dl, int w, int h) { dl.AddRect({0, 0}, {float(w), float(h) / 2}, color); };
    };
    engine::Graphics::AddOverlay({5, rect({1, 0, 0, 1})});
    engine::Graphics::AddOverlay({1, rect({0, 1, 0, 1})});
    Render();
    EXPECT_TRUE(Near(Pixel(32, 10), {1, 0, 0})) << "the higher order on top";
    EXPECT_TRUE(Near(Pixel(32, 30), {1, 1, 1})) << "the box above the overlays";
    EXPECT_TRUE(Near(Pixel(1, 46), {0, 0, 1}));
}

TEST_F(RenderTest, OverlayCanRemoveItselfAndAddAnotherWhileDrawn) {
    int selfId = 0, added = 0, addedFills = 0;
    selfId = engine::Graphics::AddOverlay({0, [&](engine::DrawList2D& dl, int, int) {
                                               dl.AddRect({0, 0}, {8, 8}, {1, 0, 0, 1});
                                               engine::Graphics::RemoveOverlay(selfId);
                                               added = engine::Graphics::AddOverlay(
                                                   {1, [&](engine::DrawList2D& d, int, int) {
                                                        ++addedFills;
                                                        d.AddRect({0, 0}, {8, 8}, {0, 1, 0, 1});
                                                    }});
                                           }});
    Render();
    EXPECT_TRUE(Near(Pixel(2, 2), {1, 0, 0}));
    EXPECT_EQ(addedFills, 0) << "an overlay added while drawing waits for the next frame";
    ASSERT_EQ(engine::Graphics::overlays().size(), 1u);
    EXPECT_EQ(engine::Graphics::overlays()[0].first, added);
    Render();
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 1, 0}));
    EXPECT_EQ(addedFills, 1);
}

TEST_F(RenderTest, OverlayWithAnIndexPastItsVerticesIsSkipped) {
    engine::Graphics::AddOverlay({0, [](engine::DrawList2D& dl, int, int) {
                                      dl.AddTriangles({{{0, 0}, {0, 0}, {1, 1, 1, 1}}}, {0, 1, 2}, nullptr);
                                  }});
    engine::Graphics::AddOverlay({1, [](engine::DrawList2D& dl, int, int) {
                                      dl.AddRect({0, 0}, {8, 8}, {0, 1, 0, 1});
                                  }});
    Render();
    Render();
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 1, 0})) << "the next overlay still draws";
    EXPECT_EQ(errors.size(), 1u);
}


// A one-byte picture (glyph coverage) must draw exactly as the RGBA picture it stands for did
// (the byte in every channel; white with the byte as alpha): stretched (filtered), tinted,
// blended, read as coverage or as colour.
struct OneByteCase {
    const char* name;
    engine::TextureFormat format;
    bool alphaTexture;
    glm::vec4 color;
    engine::TextureFilter filter;
};

constexpr engine::TextureFormat kSpread = engine::TextureFormat::Intensity8, kWhiteAlpha = engine::TextureFormat::Alpha8;

class OneBytePicture : public RenderTest, public ::testing::WithParamInterface<OneByteCase> {
protected:
    std::vector<Rgba> drawn(const std::shared_ptr<engine::Texture>& tex) {
        const OneByteCase& c = GetParam();
        const int id = engine::Graphics::AddOverlay({0, [&](engine::DrawList2D& dl, int, int) {
            dl.AddRect({3, 4}, {3 + 37, 4 + 29}, c.color, tex, {0, 1}, {1, 0}, {}, c.alphaTexture);
        }});
        Render();
        engine::Graphics::RemoveOverlay(id);
        std::vector<Rgba> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) out.push_back(Pixel(x, y));
        return out;
    }
};

TEST_P(OneBytePicture, DrawsAsItsFourByteForm) {
    constexpr int kSide = 7;
    auto spread = std::make_shared<engine::Texture>(kSide, kSide);
    auto one = std::make_shared<engine::Texture>();
    one->width = one->height = kSide;
    one->format = GetParam().format;
    one->pixels.resize(kSide * kSide);
    for (auto* t : {spread.get(), one.get()}) {
        t->filter = GetParam().filter;
        t->mipmaps = false;
        t->wrap = engine::TextureWrap::Clamp;
    }
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const auto v = std::uint8_t((x * 37 + y * 91 + x * y * 13) % 256);
            if (GetParam().format == engine::TextureFormat::Alpha8) spread->SetPixel(x, y, 255, 255, 255, v);
            else spread->SetPixel(x, y, v, v, v, v);
            one->SetPixel(x, y, v, v, v, v);
        }
    ASSERT_EQ(one->pixels.size(), size_t(kSide * kSide)) << "one byte a pixel";
    const std::vector<Rgba> want = drawn(spread), got = drawn(one);
    int wrong = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        const Rgba &a = want[i], &b = got[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) {
            if (++wrong <= 5)
                ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << "): " << Text(b) << " instead of " << Text(a);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Render, OneBytePicture,
    ::testing::Values(OneByteCase{"CoverageLinear", kSpread, true, {1, 0.8f, 0.2f, 1}, engine::TextureFilter::Linear},
                      OneByteCase{"CoverageTranslucent", kSpread, true, {0.3f, 0.6f, 1, 0.5f}, engine::TextureFilter::Linear},
                      OneByteCase{"CoverageNearest", kSpread, true, {1, 1, 1, 1}, engine::TextureFilter::Nearest},
                      OneByteCase{"AsColour", kSpread, false, {1, 1, 1, 1}, engine::TextureFilter::Linear},
                      OneByteCase{"AsColourTinted", kSpread, false, {0.2f, 1, 0.5f, 0.7f}, engine::TextureFilter::Nearest},
                      OneByteCase{"WhiteAlpha", kWhiteAlpha, false, {1, 1, 1, 1}, engine::TextureFilter::Linear},
                      OneByteCase{"WhiteAlphaTinted", kWhiteAlpha, false, {0.9f, 0.4f, 0.1f, 0.8f}, engine::TextureFilter::Nearest}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace render_test
