#pragma once
// The look of a level around its line: rolling ground that lies flat under the track, woods
// and villages kept clear of the line, the ballast, sleepers and rails of every segment, and
// the lineside furniture.
#include <cstdint>
#include <functional>
#include <vector>

#include "content/level/level_data.h"
#include "content/level/mesh_kit.h"
#include "content/level/route.h"

namespace content {

// Distance from a ground point to the nearest line (up to 600 m; anything further reads 600).
class LineDistance {
public:
    LineDistance(const std::vector<std::vector<kit::LinePoint>>& lines, float cell);
    float At(glm::vec2 xz) const;
    // At(xz) < r, searching only the buckets within r of xz.
    bool Within(glm::vec2 xz, float r) const;
    // At() for every vertex of a grid (x = origin.x + i * step, z = origin.y + j * step, row by
    // row, (nx + 1) by (nz + 1)), the same values in one sweep: each block of vertices searches
    // only the points that can be nearest to one of them.
    std::vector<float> Grid(glm::vec2 origin, float step, int nx, int nz) const;
    glm::vec2 min() const { return min_; }
    glm::vec2 max() const { return max_; }

private:
    std::vector<glm::vec2> points_;
    // Buckets of point indices by grid cell, for quick nearest searches.
    float cell_;
    glm::vec2 min_, max_;
    int nx_ = 0, nz_ = 0;
    std::vector<std::vector<int>> buckets_;
    // The buckets that hold points, with the box around their points.
    struct Occupied {
        glm::vec2 lo, hi;
        int bucket;
    };
    std::vector<Occupied> occupied_;
};

struct Ground {
    glm::vec2 origin{0.0f};
    float cell = 16;
    int nx = 0, nz = 0;
    // Row by row, (nx + 1) by (nz + 1). With `shape` set, a height is worked out by it when first
    // read (`known` marks those read): a run that draws no ground reads only the few its objects
    // stand on.
    mutable std::vector<float> heights;
    std::function<float(int, int)> shape;
    mutable std::vector<std::uint8_t> known;
    float HeightAt(float x, float z) const;
    float GridHeight(int i, int j) const;
};

// Builds everything and returns the ground the level's other objects stand on.
Ground BuildScenery(const LevelData& data, const Route& route, const kit::Palette& pal);

}  // namespace content
