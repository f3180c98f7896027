#pragma once
// A 64-bit digest of what a frame without 3D content would put on screen: the size, each
// camera's clear, and every overlay's triangles with their textures (by identity and version).
// Two frames with the same digest draw the same pixels, so a window may keep showing the last
// one instead of drawing it again.
#include <cstddef>
#include <cstdint>

namespace engine {

class Camera;
class DrawList2D;

class FrameSignature {
public:
    void Begin(int width, int height);
    void AddCamera(const Camera& camera);
    void AddOverlay(int id, const DrawList2D& list);
    std::uint64_t value() const { return hash_; }

private:
    void bytes(const void* data, std::size_t size);
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    std::uint64_t hash_ = 0;
};

}  // namespace engine
