#pragma once
// Hands a software rasterizer's drawing over in pieces without letting them pile up.
//
// A software rasterizer bins each flushed piece of a frame into a scene of its own and keeps it
// until its threads have drawn it; when submitting runs ahead of drawing, every piece of the frame
// is held at once (for a level, ~10 MB). Each flush here leaves a fence behind it, and once more
// than `ahead` flushed pieces are still being drawn, the oldest is waited for. A few pieces of
// slack keep the threads fed while the next is submitted.
#include <GLES3/gl3.h>

#include <cstddef>
#include <deque>

namespace engine::gles {

class FlushPacer {
public:
    explicit FlushPacer(std::size_t ahead) : ahead_(ahead) {}
    ~FlushPacer();  // needs the context current
    FlushPacer(const FlushPacer&) = delete;
    FlushPacer& operator=(const FlushPacer&) = delete;

    // glFlush, then waits while more than `ahead` flushed pieces are unfinished.
    void Flush();
    // Fences still kept (flushed pieces not yet known to be finished).
    std::size_t pending() const { return fences_.size(); }
    int waits = 0;  // times Flush waited for an older piece

private:
    std::size_t ahead_;
    std::deque<GLsync> fences_;
};

}  // namespace engine::gles
