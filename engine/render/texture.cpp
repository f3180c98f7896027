#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <utility>

namespace engine {

std::uint64_t Texture::NextVersion() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::Texture(int w, int h) { Resize(w, h); }

void Texture::Resize(int w, int h) {
    maker_ = nullptr;
    width = std::max(0, w);
    height = std::max(0, h);
    format = TextureFormat::Rgba8;
    pixels.assign(size_t(width) * size_t(height) * 4, 255);
    Touch();
}

void Texture::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    Realize();
    if (format != TextureFormat::Rgba8) {
        pixels[size_t(y) * size_t(width) + size_t(x)] = format == TextureFormat::Alpha8 ? a : r;
        Touch();
        return;
    }
    std::uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
    Touch();
}

bool Texture::LoadImage(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return false;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!data) return false;
    maker_ = nullptr;
    width = w;
    height = h;
    format = TextureFormat::Rgba8;
    pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    Touch();
    return true;
}

void Texture::Defer(int w, int h, std::function<void(Texture&)> make) {
    width = std::max(0, w);
    height = std::max(0, h);
    format = TextureFormat::Rgba8;
    std::vector<std::uint8_t>().swap(pixels);
    maker_ = std::move(make);
    Touch();
}

void Texture::realize() {
    // Taken out first: the maker may use SetPixel, which would come back here.
    auto make = std::move(maker_);
    maker_ = nullptr;
    const bool again = rearmed_;
    const std::uint64_t version = version_;
    rearmed_ = false;
    pixels.assign(size_t(width) * size_t(height) * 4, 255);
    make(*this);
    // Made again, these are the pixels a backend's copy was made from: the version stays.
    if (again) version_ = version;
    else Touch();
    remake_ = std::move(make);
}

void Texture::ReleasePixels() {
    std::vector<std::uint8_t>().swap(pixels);
    if (remake_ && !maker_) {
        maker_ = remake_;
        rearmed_ = true;
    }
}

bool Texture::LoadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadImage(bytes);
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(2, 2);
        t->name = "white";
        return t;
    }();
    return white;
}

float Sprite::width() const { return w > 0 ? w : (texture ? float(texture->width) : 0.0f); }
float Sprite::height() const { return h > 0 ? h : (texture ? float(texture->height) : 0.0f); }

}  // namespace engine
