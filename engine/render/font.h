#pragma once
// Text shaping and glyph rasterization: one text path for every script.
//
// Text is split into runs by script; each run is shaped with the first face that covers it
// (DejaVu Sans for Latin and the common characters, a Noto face for Devanagari and other
// scripts), so Hindi gets its conjuncts and reordered vowel signs. Glyphs are rasterized into
// one shared atlas texture whose red channel is coverage (RGBA8; the atlas grows as needed).
// Sizes are in pixels. Without any font on the machine every text measures as empty and one
// error is logged; nothing crashes.
//
// Main thread only.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/components.h"
#include "engine/render/texture.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

struct TextLayoutSettings {
    int pixelSize = 14;
    FontStyle style = FontStyle::Normal;
    TextAnchor anchor = TextAnchor::UpperLeft;
    // The box the text is aligned in, in pixels; its lower left corner is the origin of the
    // layout. A zero box aligns around the origin (3D text).
    glm::vec2 box{0.0f};
    bool wrap = false;           // break lines at the box width
    bool truncate = false;       // keep only the lines that fit the box height
    float lineSpacing = 1.0f;
};

// One glyph placed in box space (pixels, y up, origin at the box's lower left).
struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};
    // The glyph's rectangle in the atlas, in atlas pixels with rows from the top. Kept in pixels
    // so a layout stays valid while the atlas grows; divide by the atlas size when drawing.
    glm::vec2 atlasPos{0.0f}, atlasSize{0.0f};
    std::uint32_t cluster = 0;  // byte offset of the source text it came from
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
    int lineCount = 0;
    // False when the text needed more room than the box: a word broken inside, lines dropped,
    // or (without wrapping) a line wider than the box. Best fit shrinks until this holds.
    bool fits = true;
    // The lines' advance boxes together (box space): where the shaped text stands, whatever its
    // glyphs' ink does.
    glm::vec2 extentMin{0.0f}, extentMax{0.0f};
    std::uint64_t atlasGeneration = 0;
};

// A glyph as the shaper returns it, before layout.
struct ShapedGlyph {
    int face = -1;  // index into Font::FaceName
    std::uint32_t glyphId = 0;
    std::uint32_t cluster = 0;  // byte offset in the shaped text
    float advance = 0;          // pixels
    glm::vec2 offset{0.0f};     // pixels
};

class Font {
public:
    // Whether at least one face could be loaded.
    static bool Available();

    static TextLayout Layout(std::string_view utf8, const TextLayoutSettings& settings);
    // The same lines, sizes, extent and fit as Layout, without placing a glyph: nothing is
    // rasterized, so measuring (best fit's trial sizes, layout checks) leaves the atlas alone.
    static TextLayout Arrange(std::string_view utf8, const TextLayoutSettings& settings);
    static glm::vec2 Measure(std::string_view utf8, const TextLayoutSettings& settings) {
        return Arrange(utf8, settings).size;
    }
    // Shapes one paragraph (no line breaking) in logical order.
    static std::vector<ShapedGlyph> Shape(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Normal);
    // The glyph a face's character map gives one code point, without shaping (0 when absent).
    static std::uint32_t NominalGlyph(int face, char32_t codepoint);
    // The face that shaping picks for a character of this script on its own.
    static int FaceFor(char32_t codepoint, FontStyle style = FontStyle::Normal);
    static std::string FaceName(int face);  // the font file's name, e.g. "DejaVuSans.ttf"
    // Ascender minus descender of the primary face, times the line spacing, in pixels.
    static float LineHeight(int pixelSize, FontStyle style = FontStyle::Normal);

    static const std::shared_ptr<Texture>& Atlas();
    // Bumped when the atlas was cleared (full at its largest size, or started again between frames); layouts from
    // an older generation must be made again.
    static std::uint64_t AtlasGeneration();
    // Called once a frame, before anything is laid out. A large atlas that is mostly glyphs no
    // frame has drawn lately (sizes an animation passed through) starts again at its first size,
    // so the next layouts make only what is drawn now; true when it did.
    static bool BetweenFrames();
    // Atlas pixels a layout's glyphs take. A layout kept from an earlier frame and drawn again
    // reports them with InUse, so the atlas is not taken for idle (Layout reports its own).
    static double GlyphArea(const TextLayout& layout);
    static void InUse(double glyphArea);

    // Folders searched (recursively) when a font is not at its usual Debian path. Setting them
    // unloads every face, so tests can simulate a machine without fonts; an empty list restores
    // the default (/usr/share/fonts).
    static void SetSearchRoots(std::vector<std::string> roots);
    // Unloads faces and clears the atlas (tests).
    static void Reset();
};

// UTF-8 to code points; invalid bytes decode as U+FFFD one byte at a time.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
