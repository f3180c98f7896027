// engine_render's folder glob lists this file too, but only engine_ui builds it (and defines
// RAILRUN_FONT_BACKEND), so the renderer library never needs FreeType or HarfBuzz.
#ifdef RAILRUN_FONT_BACKEND

#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

namespace {
struct DecodedCp {
    char32_t c;
    std::uint32_t offset, length;
};

std::vector<DecodedCp> decode(std::string_view s) {
    std::vector<DecodedCp> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b0 = static_cast<unsigned char>(s[i]);
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((b >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms and surrogates are as invalid as broken sequences.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back({0xFFFD, std::uint32_t(i), 1});
            ++i;
        } else {
            out.push_back({cp, std::uint32_t(i), std::uint32_t(len)});
            i += size_t(len);
        }
    }
    return out;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (const DecodedCp& d : decode(s)) out.push_back(d.c);
    return out;
}

namespace {

constexpr int kMaxPixelSize = 512;
constexpr int kAtlasStart = 512;
constexpr int kAtlasMax = 2048;
constexpr int kPad = 1;

struct FaceFile {
    const char* folder;  // under a search root
    const char* regular;
    const char* bold;    // may be null: the regular face serves
};

// Latin and the common characters; its metrics set the line height.
constexpr FaceFile kPrimary = {"truetype/dejavu", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
// Tried for characters no other face covers.
constexpr FaceFile kGeneral = {"truetype/noto", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"};

struct ScriptFace {
    hb_script_t script;
    FaceFile file;
};

const ScriptFace kScriptFaces[] = {
    {HB_SCRIPT_DEVANAGARI, {"truetype/noto", "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"}},
    {HB_SCRIPT_BENGALI, {"truetype/noto", "NotoSansBengali-Regular.ttf", "NotoSansBengali-Bold.ttf"}},
    {HB_SCRIPT_GURMUKHI, {"truetype/noto", "NotoSansGurmukhi-Regular.ttf", "NotoSansGurmukhi-Bold.ttf"}},
    {HB_SCRIPT_GUJARATI, {"truetype/noto", "NotoSansGujarati-Regular.ttf", "NotoSansGujarati-Bold.ttf"}},
    {HB_SCRIPT_ORIYA, {"truetype/noto", "NotoSansOriya-Regular.ttf", "NotoSansOriya-Bold.ttf"}},
    {HB_SCRIPT_TAMIL, {"truetype/noto", "NotoSansTamil-Regular.ttf", "NotoSansTamil-Bold.ttf"}},
    {HB_SCRIPT_TELUGU, {"truetype/noto", "NotoSansTelugu-Regular.ttf", "NotoSansTelugu-Bold.ttf"}},
    {HB_SCRIPT_KANNADA, {"truetype/noto", "NotoSansKannada-Regular.ttf", "NotoSansKannada-Bold.ttf"}},
    {HB_SCRIPT_MALAYALAM, {"truetype/noto", "NotoSansMalayalam-Regular.ttf", "NotoSansMalayalam-Bold.ttf"}},
    {HB_SCRIPT_SINHALA, {"truetype/noto", "NotoSansSinhala-Regular.ttf", "NotoSansSinhala-Bold.ttf"}},
    {HB_SCRIPT_THAI, {"truetype/noto", "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf"}},
    {HB_SCRIPT_LAO, {"truetype/noto", "NotoSansLao-Regular.ttf", "NotoSansLao-Bold.ttf"}},
    {HB_SCRIPT_KHMER, {"truetype/noto", "NotoSansKhmer-Regular.ttf", "NotoSansKhmer-Bold.ttf"}},
    {HB_SCRIPT_MYANMAR, {"truetype/noto", "NotoSansMyanmar-Regular.ttf", "NotoSansMyanmar-Bold.ttf"}},
    {HB_SCRIPT_ARABIC, {"truetype/noto", "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"}},
    {HB_SCRIPT_HEBREW, {"truetype/noto", "NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf"}},
    {HB_SCRIPT_ARMENIAN, {"truetype/noto", "NotoSansArmenian-Regular.ttf", "NotoSansArmenian-Bold.ttf"}},
    {HB_SCRIPT_GEORGIAN, {"truetype/noto", "NotoSansGeorgian-Regular.ttf", "NotoSansGeorgian-Bold.ttf"}},
    {HB_SCRIPT_ETHIOPIC, {"truetype/noto", "NotoSansEthiopic-Regular.ttf", "NotoSansEthiopic-Bold.ttf"}},
};

struct Face {
    std::string file;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    float upem = 1000;
    int pixelSize = 0;  // the size FreeType is set to
    float ascender = 0, descender = 0;  // font units, descender negative
};

struct GlyphSlot {
    bool valid = false;  // has pixels in the atlas
    glm::vec2 atlasPos{0.0f}, size{0.0f};
    int left = 0, top = 0;
};

// A larger atlas than this is started again between frames once no frame of the last
// kStaleFrames drew glyphs covering a quarter of it.
constexpr int kCompactAbove = 1024 * 1024;
constexpr std::uint64_t kStaleFrames = 120;

struct FontState {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    std::vector<std::string> roots;
    std::vector<Face> faces;
    std::map<std::string, int> byFile;  // -1: looked for and not found
    bool reportedMissing = false;

    std::shared_ptr<Texture> atlas;
    std::uint64_t generation = 1;
    // Rows of glyphs of about one height, each filled from the left; the next row starts at `shelvesEnd`.
    struct Shelf {
        int y = 0, height = 0, x = kPad;
    };
    std::vector<Shelf> shelves;
    int shelvesEnd = kPad;
    std::uint64_t frame = 0;
    // Atlas area of the glyphs laid out or drawn this frame, and the most of any frame lately.
    double frameArea = 0, recentArea = 0;
    std::uint64_t recentSince = 0;
    std::unordered_map<std::uint64_t, GlyphSlot> glyphs;

    hb_buffer_t* buffer = nullptr;

    ~FontState() { unload(); }

    void unload() {
        for (Face& f : faces) {
            if (f.hb) hb_font_destroy(f.hb);
            if (f.ft) FT_Done_Face(f.ft);
        }
        faces.clear();
        byFile.clear();
        glyphs.clear();
        if (buffer) hb_buffer_destroy(buffer);
        buffer = nullptr;
        if (library) FT_Done_FreeType(library);
        library = nullptr;
        libraryFailed = false;
        reportedMissing = false;
    }
};

FontState& fontState() {
    static FontState s;
    return s;
}

std::vector<std::string> searchRoots() {
    if (!fontState().roots.empty()) return fontState().roots;
    return {"/usr/share/fonts"};
}

std::string locate(const FaceFile& f, const char* file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& root : searchRoots()) {
        fs::path fixed = fs::path(root) / f.folder / file;
        if (fs::is_regular_file(fixed, ec)) return fixed.string();
    }
    for (const std::string& root : searchRoots()) {
        if (!fs::is_directory(root, ec)) continue;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == file && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return {};
}

// Loads a face once; -1 when the file is missing or unreadable.
int load(const FaceFile& f, const char* file) {
    FontState& s = fontState();
    auto known = s.byFile.find(file);
    if (known != s.byFile.end()) return known->second;
    int index = -1;
    if (!s.library && !s.libraryFailed && FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        s.libraryFailed = true;
    }
    std::string path = s.library ? locate(f, file) : std::string();
    FT_Face ft = nullptr;
    if (!path.empty() && FT_New_Face(s.library, path.c_str(), 0, &ft) == 0) {
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        if (hb_blob_get_length(blob) > 0) {
            hb_face_t* hf = hb_face_create(blob, 0);
            Face face;
            face.file = file;
            face.ft = ft;
            face.hb = hb_font_create(hf);
            face.upem = float(std::max(1u, hb_face_get_upem(hf)));
            // Shaping in font units; layout scales to pixels, so one hb font serves every size.
            hb_font_set_scale(face.hb, int(face.upem), int(face.upem));
            face.ascender = float(ft->ascender);
            face.descender = float(ft->descender);
            hb_face_destroy(hf);
            index = int(s.faces.size());
            s.faces.push_back(face);
        } else {
            FT_Done_Face(ft);
        }
        hb_blob_destroy(blob);
    }
    s.byFile[file] = index;
    return index;
}

int loadStyled(const FaceFile& f, FontStyle style) {
    if (style == FontStyle::Bold && f.bold) {
        int b = load(f, f.bold);
        if (b >= 0) return b;
    }
    return load(f, f.regular);
}

int primaryFace(FontStyle style) {
    int p = loadStyled(kPrimary, style);
    if (p < 0) p = loadStyled(kGeneral, style);
    return p;
}

bool ensureFonts() {
    if (primaryFace(FontStyle::Normal) >= 0) return true;
    FontState& s = fontState();
    if (!s.reportedMissing) {
        s.reportedMissing = true;
        std::string where;
        for (const std::string& r : searchRoots()) where += (where.empty() ? "" : ", ") + r;
        Debug::LogError("Font: no font file found under " + where +
                        " (install fonts-dejavu-core and fonts-noto-core); text is not drawn");
    }
    return false;
}

bool covers(int face, char32_t cp) { return face >= 0 && FT_Get_Char_Index(fontState().faces[size_t(face)].ft, cp) != 0; }

hb_script_t scriptOf(char32_t cp) { return hb_unicode_script(hb_unicode_funcs_get_default(), hb_codepoint_t(cp)); }

bool isNeutral(hb_script_t sc) {
    return sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_INHERITED || sc == HB_SCRIPT_UNKNOWN;
}

// Candidate faces for a script, best first.
std::vector<int> candidates(hb_script_t script, FontStyle style) {
    std::vector<int> out;
    auto add = [&out](int f) {
        if (f >= 0 && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    };
    for (const ScriptFace& sf : kScriptFaces)
        if (sf.script == script) add(loadStyled(sf.file, style));
    add(loadStyled(kPrimary, style));
    add(loadStyled(kGeneral, style));
    return out;
}

int chooseFace(char32_t cp, hb_script_t script, FontStyle style) {
    std::vector<int> c = candidates(script, style);
    for (int f : c)
        if (covers(f, cp)) return f;
    return c.empty() ? -1 : c.front();
}

bool isBreakSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B || (c >= 0x2000 && c <= 0x200A); }

bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// ---- atlas ----

// The atlas holds coverage only: one byte a pixel, drawn as if all four channels held it.
void clearAtlasPixels(Texture& t, int w, int h) {
    t.width = w;
    t.height = h;
    t.format = TextureFormat::Intensity8;
    std::vector<std::uint8_t>(size_t(w) * size_t(h), 0).swap(t.pixels);
    t.Touch();
}

Texture& atlasTexture() {
    FontState& s = fontState();
    if (!s.atlas) {
        s.atlas = std::make_shared<Texture>();
        s.atlas->name = "GlyphAtlas";
        s.atlas->filter = TextureFilter::Linear;
        s.atlas->wrap = TextureWrap::Clamp;
        s.atlas->mipmaps = false;
        clearAtlasPixels(*s.atlas, kAtlasStart, kAtlasStart);
    }
    return *s.atlas;
}

// Doubles the atlas, keeping every glyph where it is; false when it is already at its largest.
bool growAtlas() {
    Texture& t = atlasTexture();
    int w = t.width, h = t.height;
    if (w >= kAtlasMax && h >= kAtlasMax) return false;
    int nw = h < w ? w : std::min(kAtlasMax, w * 2);
    int nh = h < w ? std::min(kAtlasMax, h * 2) : h;
    std::vector<std::uint8_t> next(size_t(nw) * size_t(nh), 0);
    for (int y = 0; y < h; ++y) std::copy_n(&t.pixels[size_t(y) * size_t(w)], size_t(w), &next[size_t(y) * size_t(nw)]);
    t.width = nw;
    t.height = nh;
    t.pixels.swap(next);
    t.Touch();
    return true;
}

void resetAtlas() {
    FontState& s = fontState();
    clearAtlasPixels(atlasTexture(), atlasTexture().width, atlasTexture().height);
    s.glyphs.clear();
    s.shelves.clear();
    s.shelvesEnd = kPad;
    ++s.generation;
}

// A new row is a little taller than the glyph that opens it, so the other letters of that size
// (ascenders, descenders) share it; a glyph takes the lowest row it fits that is not much taller
// than itself. Rows as tall as the tallest glyph met so far (an animated title passing through
// many sizes) would leave most of the atlas empty under the small glyphs beside it.
int shelfHeightFor(int h) { return h + h / 8 + 1; }
bool shelfSuits(int shelfHeight, int h) { return shelfHeight >= h && shelfHeight <= shelfHeightFor(h) + h / 8 + 1; }

// Finds room for a w × h bitmap; false when even a cleared, largest atlas cannot hold it.
bool place(int w, int h, int& x, int& y) {
    FontState& s = fontState();
    for (int attempt = 0; attempt < 16; ++attempt) {
        Texture& t = atlasTexture();
        if (w + 2 * kPad > kAtlasMax || h + 2 * kPad > kAtlasMax) return false;
        FontState::Shelf* best = nullptr;
        for (FontState::Shelf& shelf : s.shelves)
            if (shelfSuits(shelf.height, h) && shelf.x + w + kPad <= t.width && (!best || shelf.height < best->height))
                best = &shelf;
        if (!best) {
            const int height = std::min(shelfHeightFor(h), kAtlasMax - 2 * kPad);
            if (s.shelvesEnd + height + kPad <= t.height && w + 2 * kPad <= t.width) {
                s.shelves.push_back({s.shelvesEnd, height, kPad});
                s.shelvesEnd += height + kPad;
                best = &s.shelves.back();
            }
        }
        if (best) {
            x = best->x;
            y = best->y;
            best->x += w + kPad;
            return true;
        }
        if (!growAtlas()) resetAtlas();
    }
    return false;
}

std::uint64_t glyphKey(int face, std::uint32_t glyph, int px) {
    return (std::uint64_t(std::uint32_t(face)) << 44) ^ (std::uint64_t(px) << 32) ^ glyph;
}

const GlyphSlot& rasterize(int faceIndex, std::uint32_t glyph, int px) {
    FontState& s = fontState();
    std::uint64_t key = glyphKey(faceIndex, glyph, px);
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return it->second;
    GlyphSlot slot;
    Face& face = s.faces[size_t(faceIndex)];
    if (face.pixelSize != px) {
        FT_Set_Pixel_Sizes(face.ft, 0, FT_UInt(px));
        face.pixelSize = px;
    }
    if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_TARGET_LIGHT) == 0 &&
        FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face.ft->glyph->bitmap;
        int w = int(bm.width), h = int(bm.rows);
        bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
        int x = 0, y = 0;
        if (w > 0 && h > 0 && (gray || mono) && place(w, h, x, y)) {
            Texture& t = atlasTexture();
            for (int row = 0; row < h; ++row) {
                const unsigned char* src = bm.buffer + std::ptrdiff_t(row) * bm.pitch;
                for (int col = 0; col < w; ++col) {
                    std::uint8_t c = gray ? src[col] : ((src[col >> 3] >> (7 - (col & 7))) & 1) ? 255 : 0;
                    t.pixels[size_t(y + row) * size_t(t.width) + size_t(x + col)] = c;
                }
            }
            t.Touch();
            slot.valid = true;
            slot.atlasPos = {float(x), float(y)};
            slot.size = {float(w), float(h)};
            slot.left = face.ft->glyph->bitmap_left;
            slot.top = face.ft->glyph->bitmap_top;
        }
    }
    return s.glyphs[key] = slot;
}

// ---- shaping ----

struct Shaped : ShapedGlyph {
    int segment = 0;
    bool rtl = false;
};

// One paragraph, clusters relative to `base` added to HarfBuzz's offsets into `text`.
std::vector<Shaped> shapeParagraph(std::string_view text, int px, FontStyle style, std::uint32_t base) {
    std::vector<Shaped> out;
    if (text.empty()) return out;
    FontState& s = fontState();

    // Code points with their byte offsets, scripts and faces.
    struct Cp {
        char32_t c;
        std::uint32_t offset, length;
        hb_script_t script;
        int face;
    };
    std::vector<Cp> cps;
    for (const DecodedCp& d : decode(text)) cps.push_back({d.c, d.offset, d.length, scriptOf(d.c), -1});

    // Runs by script: neutral characters join the run around them.
    hb_script_t runScript = HB_SCRIPT_COMMON;
    for (const Cp& c : cps)
        if (!isNeutral(c.script)) {
            runScript = c.script;
            break;
        }
    std::vector<hb_script_t> scriptAt(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        if (!isNeutral(cps[i].script)) runScript = cps[i].script;
        scriptAt[i] = runScript;
    }
    // Faces: the run's face when it covers the character, else the first face that does;
    // combining marks stay with their base so the shaper sees them together.
    std::map<hb_script_t, int> runFace;
    for (size_t i = 0; i < cps.size(); ++i) {
        Cp& c = cps[i];
        auto rf = runFace.find(scriptAt[i]);
        if (rf == runFace.end()) {
            int f = -1;
            for (size_t j = i; j < cps.size() && scriptAt[j] == scriptAt[i]; ++j)
                if (!isNeutral(cps[j].script)) {
                    f = chooseFace(cps[j].c, scriptAt[i], style);
                    break;
                }
            if (f < 0) f = chooseFace(c.c, scriptAt[i], style);
            rf = runFace.emplace(scriptAt[i], f).first;
        }
        if (covers(rf->second, c.c)) c.face = rf->second;
        else if (c.script == HB_SCRIPT_INHERITED && i > 0) c.face = cps[i - 1].face;
        else c.face = chooseFace(c.c, scriptAt[i], style);
        if (c.face < 0) c.face = rf->second;
    }

    if (!s.buffer) s.buffer = hb_buffer_create();
    hb_buffer_t* buf = s.buffer;
    int segment = 0;
    for (size_t i = 0; i < cps.size();) {
        size_t j = i + 1;
        while (j < cps.size() && cps[j].face == cps[i].face && scriptAt[j] == scriptAt[i]) ++j;
        int faceIndex = cps[i].face;
        if (faceIndex < 0) {
            i = j;
            continue;
        }
        const Face& face = s.faces[size_t(faceIndex)];
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf8(buf, text.data(), int(text.size()), cps[i].offset,
                           int(cps[j - 1].offset + cps[j - 1].length - cps[i].offset));
        hb_script_t sc = scriptAt[i] == HB_SCRIPT_COMMON ? HB_SCRIPT_LATIN : scriptAt[i];
        hb_buffer_set_script(buf, sc);
        hb_direction_t dir = hb_script_get_horizontal_direction(sc);
        if (dir == HB_DIRECTION_INVALID) dir = HB_DIRECTION_LTR;
        hb_buffer_set_direction(buf, dir);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(face.hb, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        float k = float(px) / face.upem;
        size_t first = out.size();
        for (unsigned g = 0; g < n; ++g) {
            Shaped sg;
            sg.face = faceIndex;
            sg.glyphId = info[g].codepoint;
            sg.cluster = base + info[g].cluster;
            sg.advance = float(pos[g].x_advance) * k;
            sg.offset = {float(pos[g].x_offset) * k, float(pos[g].y_offset) * k};
            sg.segment = segment;
            sg.rtl = dir == HB_DIRECTION_RTL;
            out.push_back(sg);
        }
        // Right-to-left runs come out in visual order; layout works in logical order.
        if (dir == HB_DIRECTION_RTL) std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
        ++segment;
        i = j;
    }
    return out;
}

struct Metrics {
    float ascent = 0, descent = 0, lineHeight = 0;
};

Metrics metricsFor(int px, FontStyle style, const std::vector<int>& faces, float spacing) {
    FontState& s = fontState();
    Metrics m;
    auto account = [&](int f) {
        if (f < 0) return;
        const Face& face = s.faces[size_t(f)];
        m.ascent = std::max(m.ascent, face.ascender / face.upem * float(px));
        m.descent = std::max(m.descent, -face.descender / face.upem * float(px));
    };
    account(primaryFace(style));
    for (int f : faces) account(f);
    m.lineHeight = (m.ascent + m.descent) * spacing;
    return m;
}

struct Line {
    size_t begin = 0, end = 0;  // glyph range in logical order
    float width = 0;            // without trailing spaces
};

TextLayout layoutOnce(std::string_view utf8, const TextLayoutSettings& st, bool place) {
    TextLayout out;
    out.atlasGeneration = fontState().generation;
    int px = std::clamp(st.pixelSize, 1, kMaxPixelSize);

    std::vector<Shaped> glyphs;
    std::vector<char32_t> charAt;  // the code point each glyph's cluster starts with
    std::vector<size_t> paragraphStarts;
    {
        size_t start = 0;
        while (start <= utf8.size()) {
            size_t nl = utf8.find('\n', start);
            size_t end = nl == std::string_view::npos ? utf8.size() : nl;
            std::string_view para = utf8.substr(start, end - start);
            if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
            paragraphStarts.push_back(glyphs.size());
            std::vector<DecodedCp> chars = decode(para);
            for (Shaped& g : shapeParagraph(para, px, st.style, std::uint32_t(start))) {
                std::uint32_t local = g.cluster - std::uint32_t(start);
                auto at = std::lower_bound(chars.begin(), chars.end(), local,
                                           [](const DecodedCp& d, std::uint32_t off) { return d.offset < off; });
                charAt.push_back(at != chars.end() ? at->c : 0);
                glyphs.push_back(g);
            }
            if (nl == std::string_view::npos) break;
            start = nl + 1;
        }
    }

    bool wrap = st.wrap && st.box.x > 0;
    std::vector<Line> lines;
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0, trimmed = 0;
        for (size_t i = b; i < e; ++i) {
            w += glyphs[i].advance;
            if (!isBreakSpace(charAt[i])) trimmed = w;
        }
        return trimmed;
    };
    for (size_t p = 0; p < paragraphStarts.size(); ++p) {
        size_t pb = paragraphStarts[p];
        size_t pe = p + 1 < paragraphStarts.size() ? paragraphStarts[p + 1] : glyphs.size();
        size_t start = pb;
        size_t lastBreak = pb;  // a break opportunity before this glyph (pb: none yet)
        for (size_t i = pb; i < pe; ++i) {
            if (i > start) {
                bool afterSpace = isBreakSpace(charAt[i - 1]) && !isBreakSpace(charAt[i]);
                bool ideo = (isIdeographic(charAt[i - 1]) || isIdeographic(charAt[i])) && !isBreakSpace(charAt[i]) &&
                            glyphs[i].cluster != glyphs[i - 1].cluster;
                if (afterSpace || ideo) lastBreak = i;
            }
            if (!wrap || isBreakSpace(charAt[i])) continue;
            if (widthOf(start, i + 1) <= st.box.x + 0.01f) continue;
            size_t end = lastBreak > start ? lastBreak : i;
            if (end == i) {
                // One word wider than the box: break it between clusters.
                while (end > start && glyphs[end].cluster == glyphs[end - 1].cluster) --end;
                if (end == start) continue;
                out.fits = false;
            }
            lines.push_back({start, end, widthOf(start, end)});
            start = end;
            lastBreak = start;
            // The rest of the line may still be too wide: look at it again from its start.
            i = end - 1;
        }
        lines.push_back({start, pe, widthOf(start, pe)});
    }

    std::vector<int> usedFaces;
    for (const Shaped& g : glyphs)
        if (std::find(usedFaces.begin(), usedFaces.end(), g.face) == usedFaces.end()) usedFaces.push_back(g.face);
    Metrics m = metricsFor(px, st.style, usedFaces, st.lineSpacing);

    if (st.truncate && m.lineHeight > 0) {
        // The first line is kept even when the box is lower than a line: a label is never dropped
        // whole, and its glyphs are clipped to the box where they are drawn.
        size_t fit = size_t(std::max(0.0f, std::floor((st.box.y + 0.01f) / m.lineHeight)));
        if (lines.size() > fit) {
            lines.resize(std::max<size_t>(fit, 1));
            out.fits = false;
        }
    }

    int anchor = int(st.anchor);
    float hAlign = float(anchor % 3) * 0.5f;            // left, centre, right
    float vAlign = float(anchor / 3) * 0.5f;            // upper, middle, lower
    float total = float(lines.size()) * m.lineHeight;
    float top = st.box.y - (st.box.y - total) * vAlign;
    if (!st.truncate && st.box.y > 0 && total > st.box.y + 0.01f) out.fits = false;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        out.size.x = std::max(out.size.x, line.width);
        if (!wrap && st.box.x > 0 && line.width > st.box.x + 0.01f) out.fits = false;
        float x = std::round((st.box.x - line.width) * hAlign);
        float baseline = std::round(top - m.ascent - float(li) * m.lineHeight);
        glm::vec2 lineMin(x, top - float(li + 1) * m.lineHeight), lineMax(x + line.width, top - float(li) * m.lineHeight);
        if (li == 0) {
            out.extentMin = lineMin;
            out.extentMax = lineMax;
        } else {
            out.extentMin = glm::min(out.extentMin, lineMin);
            out.extentMax = glm::max(out.extentMax, lineMax);
        }
        if (!place) continue;
        // Visual order: logical, with right-to-left segments turned around.
        std::vector<size_t> order;
        for (size_t i = line.begin; i < line.end;) {
            size_t j = i + 1;
            while (j < line.end && glyphs[j].segment == glyphs[i].segment) ++j;
            for (size_t k = 0; k < j - i; ++k) order.push_back(glyphs[i].rtl ? j - 1 - k : i + k);
            i = j;
        }
        for (size_t gi : order) {
            const Shaped& g = glyphs[gi];
            const GlyphSlot& slot = rasterize(g.face, g.glyphId, px);
            if (slot.valid) {
                PlacedGlyph pg;
                pg.min = {std::round(x + g.offset.x) + float(slot.left),
                          baseline + std::round(g.offset.y) + float(slot.top) - slot.size.y};
                pg.max = pg.min + slot.size;
                pg.atlasPos = slot.atlasPos;
                pg.atlasSize = slot.size;
                pg.cluster = g.cluster;
                pg.line = int(li);
                out.glyphs.push_back(pg);
            }
            x += g.advance;
        }
    }
    out.lineCount = int(lines.size());
    out.size.y = total;
    return out;
}

}  // namespace

bool Font::Available() { return primaryFace(FontStyle::Normal) >= 0; }

TextLayout Font::Layout(std::string_view utf8, const TextLayoutSettings& settings) {
    if (utf8.empty()) {
        TextLayout none;
        none.atlasGeneration = fontState().generation;
        return none;
    }
    if (!ensureFonts()) return {};
    // A full atlas is cleared mid-layout at worst once; the second pass then has room.
    for (int attempt = 0;; ++attempt) {
        std::uint64_t before = fontState().generation;
        TextLayout l = layoutOnce(utf8, settings, true);
        if (fontState().generation == before || attempt == 1) {
            InUse(GlyphArea(l));
            return l;
        }
    }
}

TextLayout Font::Arrange(std::string_view utf8, const TextLayoutSettings& settings) {
    if (utf8.empty() || !ensureFonts()) {
        TextLayout none;
        none.atlasGeneration = fontState().generation;
        return none;
    }
    return layoutOnce(utf8, settings, false);
}

std::vector<ShapedGlyph> Font::Shape(std::string_view utf8, int pixelSize, FontStyle style) {
    if (!ensureFonts()) return {};
    std::vector<ShapedGlyph> out;
    for (const Shaped& g : shapeParagraph(utf8, std::clamp(pixelSize, 1, kMaxPixelSize), style, 0)) out.push_back(g);
    return out;
}

std::uint32_t Font::NominalGlyph(int face, char32_t codepoint) {
    if (face < 0 || size_t(face) >= fontState().faces.size()) return 0;
    return FT_Get_Char_Index(fontState().faces[size_t(face)].ft, codepoint);
}

int Font::FaceFor(char32_t codepoint, FontStyle style) {
    if (!ensureFonts()) return -1;
    hb_script_t sc = scriptOf(codepoint);
    return chooseFace(codepoint, isNeutral(sc) ? HB_SCRIPT_LATIN : sc, style);
}

std::string Font::FaceName(int face) {
    if (face < 0 || size_t(face) >= fontState().faces.size()) return {};
    return fontState().faces[size_t(face)].file;
}

float Font::LineHeight(int pixelSize, FontStyle style) {
    if (!ensureFonts()) return 0;
    return metricsFor(std::clamp(pixelSize, 1, kMaxPixelSize), style, {}, 1.0f).lineHeight;
}

const std::shared_ptr<Texture>& Font::Atlas() {
    atlasTexture();
    return fontState().atlas;
}

std::uint64_t Font::AtlasGeneration() { return fontState().generation; }

bool Font::BetweenFrames() {
    FontState& s = fontState();
    ++s.frame;
    s.recentArea = std::max(s.recentArea, s.frameArea);
    s.frameArea = 0;
    if (s.frame < s.recentSince + kStaleFrames) return false;
    // A window of kStaleFrames frames is over: decide on what it drew, then start the next.
    const double drawn = s.recentArea;
    s.recentArea = 0;
    s.recentSince = s.frame;
    if (!s.atlas || s.atlas->width * s.atlas->height <= kCompactAbove) return false;
    if (drawn * 4 >= double(s.atlas->width) * double(s.atlas->height)) return false;
    clearAtlasPixels(*s.atlas, kAtlasStart, kAtlasStart);
    s.glyphs.clear();
    s.shelves.clear();
    s.shelvesEnd = kPad;
    ++s.generation;
    return true;
}

double Font::GlyphArea(const TextLayout& layout) {
    double a = 0;
    for (const PlacedGlyph& g : layout.glyphs) a += double(g.atlasSize.x + kPad) * double(g.atlasSize.y + kPad);
    return a;
}

void Font::InUse(double glyphArea) { fontState().frameArea += glyphArea; }

void Font::SetSearchRoots(std::vector<std::string> roots) {
    Reset();
    fontState().roots = std::move(roots);
}

void Font::Reset() {
    FontState& s = fontState();
    s.unload();
    if (s.atlas) {
        clearAtlasPixels(*s.atlas, kAtlasStart, kAtlasStart);
        s.shelves.clear();
        s.shelvesEnd = kPad;
        ++s.generation;
    }
}

}  // namespace engine

#endif  // RAILRUN_FONT_BACKEND
