// The software rasterizer is handed a frame in pieces, at most a few of them unfinished at once:
// every piece is still drawn, in order, and pieces already drawn are never waited for.
#include <GLES3/gl3.h>

#include <cmath>
#include <memory>

#include "engine/render/gles/flush_pacing.h"
#include "render_test_support.h"

namespace render_test {
namespace {

using engine::Mesh;

class FlushPacing : public RenderTest {};

// A wall of `cells` x `cells` quads (2 triangles each) in the plane z = `z`, x and y in [-w, w].
std::shared_ptr<Mesh> FineWall(int cells, float w, float z) {
    auto m = std::make_shared<Mesh>();
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            m->positions.push_back({-w + 2 * w * float(i) / float(cells), -w + 2 * w * float(j) / float(cells), z});
            m->normals.push_back({0, 0, -1});
        }
    const auto at = [&](int i, int j) { return std::uint32_t(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            m->indices.insert(m->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    return m;
}

// Eight walls of 7,200 triangles each, one behind the other and each narrower than the one behind:
// the frame goes to the rasterizer in many pieces, and the nearest and the farthest wall both show.
TEST_F(FlushPacing, EveryPieceOfAManyPieceFrameIsDrawnInOrder) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    constexpr int kWalls = 8;
    for (int k = 0; k < kWalls; ++k) {
        const float shade = 0.2f + 0.1f * float(k);
        // Drawn far to near: the nearest wall is in the last pieces.
        auto* r = MakeMesh(FineWall(60, 16.0f * std::pow(0.75f, float(k)), 8.0f - float(k)), glm::vec3(0.0f), {shade, 1.0f - shade, 0.5f, 1});
        r->sortingOrder = k;
    }
    for (int frame = 0; frame < 2; ++frame) {
        Render(160, 120);
        SCOPED_TRACE(frame);
        EXPECT_GE(backend->stats().triangles, kWalls * 7200L);
        // The centre is the nearest wall's; the farthest wall shows at the picture's corner.
        EXPECT_TRUE(Near(Center(), {0.9f, 0.1f, 0.5f}));
        EXPECT_TRUE(Near(Pixel(1, 1), {0.2f, 0.8f, 0.5f}));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Never more than `ahead` pieces are kept unfinished; pieces already drawn are let go without a wait.
TEST_F(FlushPacing, KeepsAtMostTheAllowedPiecesAndForgetsDrawnOnes) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    MakeMesh(FineWall(60, 8.0f, 5.0f), glm::vec3(0.0f), {1, 1, 1, 1});
    Render(160, 120);  // the backend's context is current from here on
    for (std::size_t ahead : {std::size_t(1), std::size_t(3)}) {
        SCOPED_TRACE(ahead);
        engine::gles::FlushPacer pacer(ahead);
        for (int i = 0; i < 10; ++i) {
            glClearColor(float(i) / 10.0f, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            pacer.Flush();
            EXPECT_LE(pacer.pending(), ahead);
        }
        glFinish();
        const int waits = pacer.waits;
        pacer.Flush();
        EXPECT_EQ(pacer.pending(), 1u) << "the finished pieces were forgotten";
        EXPECT_EQ(pacer.waits, waits) << "and not waited for";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace render_test
