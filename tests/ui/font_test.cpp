// Shaping with per-script fallback, line layout, the glyph atlas, a machine without fonts, and
// the 3D text geometry served to the renderer.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/render/backend.h"
#include "engine/render/font.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

class FontTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Font::Available()) << "install fonts-dejavu-core and fonts-noto-core";
    }
};

TEST_F(FontTest, DevanagariIsShapedNotLookedUpCharacterByCharacter) {
    const std::string hindi = "हिन्दी";
    std::u32string cps = DecodeUtf8(hindi);
    ASSERT_EQ(cps.size(), 6u);
    std::vector<ShapedGlyph> shaped = Font::Shape(hindi, 32);
    ASSERT_FALSE(shaped.empty());
    int face = shaped[0].face;
    EXPECT_EQ(Font::FaceName(face), "NotoSansDevanagari-Regular.ttf");

    std::vector<std::uint32_t> naive, ids;
    for (char32_t c : cps) naive.push_back(Font::NominalGlyph(face, c));
    for (const ShapedGlyph& g : shaped) ids.push_back(g.glyphId);
    for (std::uint32_t id : naive) EXPECT_NE(id, 0u) << "the face has every character";
    EXPECT_NE(ids, naive);
    std::set<std::uint32_t> clusters;
    for (const ShapedGlyph& g : shaped) clusters.insert(g.cluster);
    EXPECT_LT(clusters.size(), cps.size()) << "conjuncts and vowel signs join their consonants";
    // The vowel sign i is drawn before the consonant it follows in the text.
    EXPECT_EQ(shaped[0].cluster, 0u);
    EXPECT_NE(shaped[0].glyphId, naive[0]);
}

struct FallbackCase {
    const char* name;
    const char* text;
    FontStyle style;
    std::uint32_t cluster;  // byte offset of the character to look at
    const char* face;
};

class FontFallback : public FontTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FontFallback, EachRunIsShapedWithAFaceForItsScript) {
    const FallbackCase& c = GetParam();
    std::vector<ShapedGlyph> shaped = Font::Shape(c.text, 24, c.style);
    auto it = std::find_if(shaped.begin(), shaped.end(), [&](const ShapedGlyph& g) { return g.cluster == c.cluster; });
    ASSERT_NE(it, shaped.end());
    EXPECT_EQ(Font::FaceName(it->face), c.face);
    EXPECT_NE(it->glyphId, 0u) << "no missing-glyph boxes";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FontFallback,
    ::testing::Values(FallbackCase{"Latin", "Speed हिन्दी 20", FontStyle::Normal, 0, "DejaVuSans.ttf"},
                      FallbackCase{"DevanagariInMixedText", "Speed हिन्दी 20", FontStyle::Normal, 6,
                                   "NotoSansDevanagari-Regular.ttf"},
                      FallbackCase{"BoldLatin", "Speed", FontStyle::Bold, 0, "DejaVuSans-Bold.ttf"},
                      FallbackCase{"BoldDevanagari", "हिन्दी", FontStyle::Bold, 0, "NotoSansDevanagari-Bold.ttf"},
                      FallbackCase{"Greek", "Ωμέγα", FontStyle::Normal, 0, "DejaVuSans.ttf"},
                      FallbackCase{"Arabic", "مرحبا", FontStyle::Normal, 0, "NotoSansArabic-Regular.ttf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, RightToLeftRunsAreLaidOutFromTheRight) {
    TextLayout l = Font::Layout("مرحبا", {});
    ASSERT_GE(l.glyphs.size(), 2u);
    auto byX = l.glyphs;
    std::sort(byX.begin(), byX.end(), [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.min.x < b.min.x; });
    EXPECT_GT(byX.front().cluster, byX.back().cluster);
}

TEST_F(FontTest, LinesBreakAtSpacesAndLongWordsBetweenCharacters) {
    TextLayoutSettings st;
    st.pixelSize = 20;
    float lineHeight = Font::LineHeight(20);
    EXPECT_EQ(Font::Layout("a\nb", st).lineCount, 2);
    EXPECT_NEAR(Font::Layout("a\nb", st).size.y, 2 * lineHeight, 1e-3f);
    EXPECT_EQ(Font::Measure("ab   ", st).x, Font::Measure("ab", st).x) << "trailing spaces take no width";
    EXPECT_EQ(Font::Layout("", st).lineCount, 0);
    EXPECT_EQ(Font::Measure("", st), glm::vec2(0.0f));

    float word = Font::Measure("station", st).x;
    st.wrap = true;
    st.box = {word * 2.5f, 1000};
    TextLayout l = Font::Layout("station station station station", st);
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_TRUE(l.fits);
    EXPECT_LE(l.size.x, st.box.x);

    st.box = {word * 0.5f, 1000};
    l = Font::Layout("station", st);
    EXPECT_GE(l.lineCount, 2);
    EXPECT_FALSE(l.fits) << "a word had to be cut";
    for (const PlacedGlyph& g : l.glyphs) EXPECT_LE(g.max.x, st.box.x + 2);

    st.box = {word * 10, lineHeight * 1.5f};
    st.truncate = true;
    l = Font::Layout("one\ntwo\nthree", st);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_FALSE(l.fits);
}

TEST_F(FontTest, InvalidUtf8IsDrawnWithoutCrashing) {
    TextLayout l = Font::Layout("\xff\xfe ok \xe0\x80", {});
    EXPECT_GE(l.glyphs.size(), 2u);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesOrReplacesEachByte) { EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Decode,
                         ::testing::Values(DecodeCase{"Ascii", "abc", U"abc"},
                                           DecodeCase{"TwoBytes", "\xc3\xa9", U"\u00e9"},
                                           DecodeCase{"Devanagari", "\xe0\xa4\xb9", U"\u0939"},
                                           DecodeCase{"FourBytes", "\xf0\x9f\x98\x80", U"\U0001F600"},
                                           DecodeCase{"StrayByte", "a\xffz", U"a\uFFFDz"},
                                           DecodeCase{"Truncated", "a\xc3", U"a\uFFFD"},
                                           DecodeCase{"Overlong", "\xc0\xaf", U"\uFFFD\uFFFD"},
                                           DecodeCase{"Surrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The atlas pixels of a glyph's rectangle.
std::vector<std::uint8_t> pixelsOf(const PlacedGlyph& g) {
    const Texture& t = *Font::Atlas();
    std::vector<std::uint8_t> out;
    for (int y = int(g.atlasPos.y); y < int(g.atlasPos.y + g.atlasSize.y); ++y)
        for (int x = int(g.atlasPos.x); x < int(g.atlasPos.x + g.atlasSize.x); ++x)
            out.push_back(t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * size_t(t.bytesPerPixel())]);
    return out;
}

TEST_F(FontTest, GlyphCoverageIsInTheRedChannelOfTheAtlas) {
    TextLayoutSettings st;
    st.pixelSize = 48;
    TextLayout l = Font::Layout("A", st);
    ASSERT_EQ(l.glyphs.size(), 1u);
    std::vector<std::uint8_t> red = pixelsOf(l.glyphs[0]);
    EXPECT_GT(*std::max_element(red.begin(), red.end()), 200);
    EXPECT_EQ(*std::min_element(red.begin(), red.end()), 0) << "an A has empty corners";
    EXPECT_NEAR(l.glyphs[0].max.y - l.glyphs[0].min.y, 48 * 0.73f, 4) << "cap height of a 48 px face";
}

TEST_F(FontTest, AGrowingAtlasKeepsEveryGlyphWhereItWas) {
    Font::Reset();
    TextLayoutSettings st;
    st.pixelSize = 48;
    PlacedGlyph a = Font::Layout("A", st).glyphs.at(0);
    std::vector<std::uint8_t> before = pixelsOf(a);
    int width = Font::Atlas()->width, height = Font::Atlas()->height;
    std::uint64_t generation = Font::AtlasGeneration();
    for (int px = 20; px <= 80; px += 2) {
        st.pixelSize = px;
        Font::Layout("ABCDEFGHIJKLMNOP", st);
    }
    EXPECT_GT(Font::Atlas()->width * Font::Atlas()->height, width * height);
    ASSERT_EQ(Font::AtlasGeneration(), generation) << "grown, not cleared";
    st.pixelSize = 48;
    PlacedGlyph again = Font::Layout("A", st).glyphs.at(0);
    EXPECT_EQ(again.atlasPos, a.atlasPos);
    EXPECT_EQ(pixelsOf(again), before);
}

TEST_F(FontTest, AFullAtlasStartsAgainAndTextIsLaidOutAfresh) {
    Font::Reset();
    GameObject* canvas = MakeCanvas();
    Text* text = MakeRect("T", canvas, {0, 0}, {400, 100})->AddComponent<Text>();
    text->text = "Go";
    Draw(canvas);
    std::uint64_t generation = Font::AtlasGeneration();
    TextLayoutSettings st;
    st.pixelSize = 400;
    const std::string big = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    TextLayout l = Font::Layout(big, st);
    EXPECT_GT(Font::AtlasGeneration(), generation);
    EXPECT_EQ(l.glyphs.size(), big.size()) << "the layout that filled the atlas is made again whole";
    for (const PlacedGlyph& g : l.glyphs) {
        EXPECT_LE(g.atlasPos.x + g.atlasSize.x, float(Font::Atlas()->width));
        EXPECT_LE(g.atlasPos.y + g.atlasSize.y, float(Font::Atlas()->height));
    }
    // The text drawn before is laid out again into the new atlas.
    Draw(canvas);
    EXPECT_EQ(text->lastLayout().atlasGeneration, Font::AtlasGeneration());
    Font::Reset();
}

// A title that pulses passes through a new pixel size every frame, each with glyphs of its own.
// Once it rests, the atlas those sizes filled starts again small, and what is drawn stays right.
struct AtlasFrames {
    int frames = 0;
    int biggest = 0;  // the atlas's largest area meanwhile
    int generations = 0;
};
AtlasFrames drawFrames(GameObject* canvas, Text* title, int frames, const std::function<float(int)>& scaleAt) {
    AtlasFrames out;
    const std::uint64_t first = Font::AtlasGeneration();
    for (int f = 0; f < frames; ++f) {
        const float s = scaleAt(f);
        title->transform()->SetLocalScale({s, s, 1});
        UiTest::Frames(1);
        Draw(canvas);
        out.biggest = std::max(out.biggest, Font::Atlas()->width * Font::Atlas()->height);
    }
    out.frames = frames;
    out.generations = int(Font::AtlasGeneration() - first);
    return out;
}

TEST_F(FontTest, AnAtlasFilledByAnAnimationStartsAgainSmallOnceTheTextRests) {
    Font::Reset();
    GameObject* canvas = MakeCanvas();
    Text* title = MakeRect("Title", canvas, {0, 100}, {1000, 300})->AddComponent<Text>();
    title->text = "RAIL RUN";
    title->fontSize = 200;
    Text* label = MakeRect("Label", canvas, {0, -200}, {600, 60})->AddComponent<Text>();
    label->text = "Drive the line";
    label->fontSize = 30;
    // Pulsing from 0.6 to 1 of its size and back: a new size nearly every frame.
    const AtlasFrames pulse = drawFrames(canvas, title, 240, [](int f) { return 0.6f + 0.4f * std::abs(std::sin(f * 0.02f)); });
    ASSERT_GT(pulse.biggest, 1024 * 1024) << "the animation should need a large atlas for this case to mean anything";
    const AtlasFrames rest = drawFrames(canvas, title, 400, [](int) { return 1.0f; });
    EXPECT_LE(Font::Atlas()->width * Font::Atlas()->height, 1024 * 1024) << "started again for what is drawn now";
    EXPECT_LE(rest.generations, 2);
    // Both texts were laid out again into the atlas as it is now, their glyphs there.
    for (Text* t : {title, label}) {
        Draw(canvas);
        EXPECT_EQ(t->lastLayout().atlasGeneration, Font::AtlasGeneration()) << t->gameObject()->name;
        ASSERT_FALSE(t->lastLayout().glyphs.empty());
        const std::vector<std::uint8_t> px = pixelsOf(t->lastLayout().glyphs.front());
        EXPECT_GT(*std::max_element(px.begin(), px.end()), 200) << t->gameObject()->name << ": its glyph is in the atlas";
    }
}

TEST_F(FontTest, AnAtlasThatTheDrawnTextNeedsIsNotStartedAgainFrameAfterFrame) {
    Font::Reset();
    GameObject* canvas = MakeCanvas();
    // Every letter at four large sizes, drawn every frame: more than a quarter of a 2048 square.
    std::vector<Text*> texts;
    for (int i = 0; i < 4; ++i) {
        Text* t = MakeRect("Big" + std::to_string(i), canvas, {0, 0}, {4000, 400})->AddComponent<Text>();
        t->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        t->fontSize = 150 + 12 * i;
        texts.push_back(t);
    }
    const AtlasFrames steady = drawFrames(canvas, texts[0], 900, [](int) { return 1.0f; });
    EXPECT_GT(steady.biggest, 1024 * 1024);
    EXPECT_EQ(steady.generations, 0) << "cleared " << steady.generations << " times in " << steady.frames << " frames";
}

TEST_F(FontTest, WithoutFontsTextMeasuresEmptyAndOneErrorIsLogged) {
    Font::SetSearchRoots({"/nonexistent-font-folder"});
    GameObject* canvas = MakeCanvas();
    Text* text = MakeRect("T", canvas, {0, 0}, {400, 100})->AddComponent<Text>();
    text->text = "Speed 20";
    EXPECT_FALSE(Font::Available());
    EXPECT_EQ(Font::Measure("Speed", {}), glm::vec2(0.0f));
    EXPECT_TRUE(Font::Shape("हिन्दी", 20).empty());
    EXPECT_TRUE(Draw(canvas).vertices.empty());
    Frames(3);
    Draw(canvas);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(LoggedError("no font"));
    Font::SetSearchRoots({});
    EXPECT_TRUE(Font::Available());
    EXPECT_FALSE(Draw(canvas).vertices.empty());
}

TEST_F(FontTest, FontsAreFoundBelowASearchRootWhenNotAtTheirUsualPath) {
    Font::SetSearchRoots({"/usr/share/fonts/truetype"});
    EXPECT_TRUE(Font::Available());
    EXPECT_EQ(Font::FaceName(Font::FaceFor(U'A')), "DejaVuSans.ttf");
    Font::SetSearchRoots({});
}

TEST_F(FontTest, TextMeshGeometryIsCentredScaledAndCached) {
    ASSERT_TRUE(bool(Graphics::textMeshSource())) << "UI::Install serves 3D text";
    GameObject* sign = GameObject::Create("SpeedSign");
    auto* tm = sign->AddComponent<TextMesh>();
    tm->text = "STOP";
    tm->fontSize = 32;
    tm->characterSize = 0.1f;
    tm->anchor = TextAnchor::MiddleCenter;
    Graphics::TextGeometry g = Graphics::textMeshSource()(*tm);
    ASSERT_TRUE(g.mesh);
    EXPECT_EQ(g.atlas, Font::Atlas());
    EXPECT_EQ(g.mesh->positions.size(), 16u);
    EXPECT_EQ(g.mesh->indices.size(), 24u);
    Bounds b = g.mesh->bounds();
    EXPECT_NEAR(b.center.x, 0, 0.02f);
    EXPECT_NEAR(b.center.y, 0, 0.05f);
    TextLayoutSettings st;
    st.pixelSize = 32;
    EXPECT_NEAR(b.size().x, Font::Measure("STOP", st).x * 0.01f, 0.03f);
    for (glm::vec2 uv : g.mesh->uvs) {
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.y, 1);
    }
    EXPECT_EQ(Graphics::textMeshSource()(*tm).mesh, g.mesh) << "unchanged text keeps its mesh";
    tm->text = "GO";
    EXPECT_EQ(Graphics::textMeshSource()(*tm).mesh->positions.size(), 8u);
}

}  // namespace
}  // namespace engine::uitest
