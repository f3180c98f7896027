#pragma once
// Pictures on the CPU side. A backend uploads a texture when it first draws it and again
// whenever its version changes, so code that edits pixels just bumps the version.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// As the engine the logic was written for filters: point, bilinear (within the nearest mip level)
// and trilinear (blending two levels; smoother at a distance, and dearer to draw).
enum class TextureFilter { Nearest, Linear, Trilinear };
enum class TextureWrap { Clamp, Repeat };
// How `pixels` holds a picture. One-byte pictures (glyph coverage) take a quarter of the memory
// on both sides and are drawn as the four-byte picture they stand for: Intensity8 as that byte
// in every channel, Alpha8 as white with that byte as alpha.
enum class TextureFormat { Rgba8, Intensity8, Alpha8 };
inline int BytesPerPixel(TextureFormat f) { return f == TextureFormat::Rgba8 ? 4 : 1; }

class Texture {
public:
    Texture() = default;
    Texture(int w, int h);  // opaque white RGBA8

    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // `format` (RGBA8 unless set), rows from the top
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;
    std::string name;

    int bytesPerPixel() const { return BytesPerPixel(format); }
    // Resize, LoadImage and Defer make an RGBA8 picture.
    void Resize(int w, int h);
    // An Intensity8 picture takes the red value, an Alpha8 one the alpha.
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // Decodes PNG or JPEG bytes; false (texture unchanged) when they are not a picture.
    bool LoadImage(const std::vector<std::uint8_t>& fileBytes);
    bool LoadImageFile(const std::string& path);
    // A picture made when first needed: the size is set now and `make` fills `pixels` (width x
    // height RGBA8) on the first Realize(), which the renderer calls before it uploads. A run that
    // never draws (headless) never pays for it. Resize and LoadImage drop a maker still pending;
    // SetPixel makes the picture first.
    void Defer(int w, int h, std::function<void(Texture&)> make);
    void Realize() {
        if (maker_) realize();
    }
    bool deferred() const { return bool(maker_); }
    // Versions are unique across all textures, so (unlike an address, which a new texture may
    // reuse) a version names one state of one picture. After any change but its own making, a
    // picture is no longer what its maker makes.
    void Touch() {
        version_ = NextVersion();
        remake_ = nullptr;
        rearmed_ = false;
    }
    std::uint64_t version() const { return version_; }
    // False for pictures nothing reads back: the renderer frees `pixels` once it has uploaded
    // them (width and height stay).
    bool keepCpuCopy = true;
    // Frees `pixels`. A picture made by its maker (Defer) keeps the maker: the next Realize()
    // makes the same pixels again and the version stays, so another backend (a new context)
    // can still upload it.
    void ReleasePixels();

    static std::shared_ptr<Texture> White();

private:
    void realize();
    static std::uint64_t NextVersion();
    std::uint64_t version_ = NextVersion();
    std::function<void(Texture&)> maker_;
    std::function<void(Texture&)> remake_;  // the maker, kept once it has run
    bool rearmed_ = false;                   // maker_ is remake_ again, since the pixels were freed
};

// A rectangle of a texture with the size it is drawn at (pixels per world unit).
struct Sprite {
    std::shared_ptr<Texture> texture;
    // In texture pixels, (x, y) the upper left corner with rows from the top as in `pixels`;
    // w = 0 (or h = 0) means the whole texture.
    float x = 0, y = 0, w = 0, h = 0;
    float pixelsPerUnit = 100;
    std::string name;
    float width() const;   // drawn width in pixels
    float height() const;
};

}  // namespace engine
