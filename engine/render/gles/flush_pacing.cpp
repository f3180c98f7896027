#include "engine/render/gles/flush_pacing.h"

namespace engine::gles {
namespace {
constexpr GLuint64 kWaitNs = 1'000'000'000;  // a piece that takes longer is let go rather than waited on forever
}

FlushPacer::~FlushPacer() {
    for (GLsync f : fences_) glDeleteSync(f);
}

void FlushPacer::Flush() {
    // Pieces already drawn are forgotten without waiting.
    while (!fences_.empty()) {
        GLint status = GL_UNSIGNALED;
        glGetSynciv(fences_.front(), GL_SYNC_STATUS, 1, nullptr, &status);
        if (status != GL_SIGNALED) break;
        glDeleteSync(fences_.front());
        fences_.pop_front();
    }
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(f);
    glFlush();
    while (fences_.size() > ahead_) {
        ++waits;
        glClientWaitSync(fences_.front(), 0, kWaitNs);
        glDeleteSync(fences_.front());
        fences_.pop_front();
    }
}

}  // namespace engine::gles
