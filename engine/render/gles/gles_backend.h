#pragma once
// The OpenGL ES 3 renderer: every enabled camera in depth order, then the overlays.
//
// It needs a current GLES 3 context from construction to destruction: the window's (drawing to
// the default framebuffer) or, for screenshots and tests, an EGL surfaceless context of its own
// (drawing into a framebuffer object of the requested size).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/backend.h"

namespace engine {

class GlesBackend final : public RenderBackend {
public:
    enum class Target { DefaultFramebuffer, Offscreen };

    explicit GlesBackend(Target target);
    // Offscreen, with a surfaceless EGL context it owns; null with the reason when none can be made.
    static std::unique_ptr<GlesBackend> CreateOffscreen(std::string& error);
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    bool drawsPixels() const override { return true; }
    void RenderFrame(int width, int height) override;
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) override;
    void Prepare(const std::shared_ptr<Mesh>& mesh) override;
    // Fills `out` (reusing its storage); RGBA8 rows from the top.
    void ReadPixelsInto(std::vector<std::uint8_t>& out, int& width, int& height);
    // For a window: a frame that would draw exactly what the last drawn frame did (the same
    // cameras, scene, clock where a shader reads it, and overlays) is not drawn, and lastFrameSkipped() says so, so the caller does not swap and the
    // display keeps the frame it has. The back buffer then holds nothing worth reading. Invalidate()
    // makes the next frame draw (the window was uncovered, restored or resized).
    void SkipUnchangedFrames(bool on);
    bool lastFrameSkipped() const;
    void Invalidate();
    // Waits until the GPU has finished the frame (timing).
    void Finish();

    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;      // meshes, sprites and text; overlays counted apart
        long triangles = 0;     // in those draws
        int overlayDraws = 0;
        int culled = 0;         // outside a camera's view
        int materialBinds = 0;  // material changes between consecutive draws
        int programBinds = 0;
        int uploads = 0;        // meshes and textures sent to the GPU this frame
        int skyPictures = 0;    // low-resolution skies worked out afresh (not kept from before)
        int meshesDropped = 0;  // copies of scenery no camera wanted for a while, given up this frame
        int programsBuilt = 0;  // this backend's own programs (built-in and registered shaders) built this frame
        int copyArrays = 0;     // vertex arrays drawing copies, one per mesh however many sets of it
    };
    const FrameStats& stats() const;
    // Meshes and pictures this backend holds GPU copies of (those of a destroyed scene are freed
    // by the next frame or upload after a new scene starts).
    size_t copiesHeld() const;
    // GL_RENDERER, for logs and skip messages.
    std::string rendererName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
