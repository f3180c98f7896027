// The distance from the ground to the line: the one-sweep grid gives every vertex exactly what a
// single query (and a search of every point) gives, a search bounded to a radius says whether
// the line is nearer than it as the single query would, on made-up lines and on the shipped levels,
// so the ground each level stands on is the same however it is worked out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/level/level_data.h"
#include "content/level/route.h"
#include "content/level/scenery.h"
#include "engine/core/world.h"

namespace {

using content::kit::LinePoint;
using Lines = std::vector<std::vector<LinePoint>>;

// Every point, the plain way: the reference both searches must match to the bit.
float everyPoint(const Lines& lines, glm::vec2 xz) {
    float best = std::numeric_limits<float>::infinity();
    bool any = false;
    for (const auto& line : lines)
        for (const LinePoint& p : line) {
            best = std::min(best, glm::length(glm::vec2(p.pos.x, p.pos.z) - xz));
            any = true;
        }
    return any ? std::min(best, 600.0f) : 1e9f;
}

void expectSameEverywhere(const Lines& lines, glm::vec2 origin, float step, int nx, int nz, bool reference) {
    const content::LineDistance near(lines, 60.0f);
    const std::vector<float> grid = near.Grid(origin, step, nx, nz);
    ASSERT_EQ(grid.size(), size_t(nx + 1) * size_t(nz + 1));
    int wrong = 0;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const glm::vec2 xz(origin.x + i * step, origin.y + j * step);
            const float g = grid[size_t(j) * size_t(nx + 1) + size_t(i)];
            const float at = near.At(xz);
            // The bounded search answers as the full one, at radii on both sides of the bucket
            // size and of the 600 m cap, and at the distance itself (not nearer than itself).
            for (float r : {0.0f, 10.0f, 16.0f, 28.0f, 59.9f, 60.0f, 61.0f, 250.0f, 600.0f, 601.0f, at, std::nextafter(at, 1e10f)})
                if (near.Within(xz, r) != (at < r)) {
                    ++wrong;
                    if (wrong == 1) ADD_FAILURE() << "vertex " << i << "," << j << " within " << r << ": query " << at;
                }
            if (g != at || (reference && at != everyPoint(lines, xz))) ++wrong;
            if (wrong == 1 && g != at) ADD_FAILURE() << "vertex " << i << "," << j << ": grid " << g << ", query " << at;
        }
    EXPECT_EQ(wrong, 0);
}

Lines arc(glm::vec2 centre, float radius, float from, float to, float step) {
    std::vector<LinePoint> line;
    for (float a = from; a <= to; a += step / radius)
        line.push_back({{centre.x + radius * std::cos(a), 0, centre.y + radius * std::sin(a)}, {}, {}, 0});
    return {line};
}

TEST(LineDistance, TheGridReadsWhatEachQueryAndEveryPointRead) {
    struct Case {
        const char* name;
        Lines lines;
    };
    Lines branches = arc({0, 0}, 900, 0.2f, 2.4f, 4);
    branches.push_back(arc({700, -300}, 400, -1.0f, 1.5f, 4).front());
    branches.push_back({{{-200.5f, 0, 50.25f}, {}, {}, 0}});
    const Case cases[] = {
        {"a curve, with ground beyond 600 m of it", arc({0, 0}, 900, 0.2f, 2.4f, 4)},
        {"branches, and a lone point", branches},
        {"a single point", {{{{10, 0, -5}, {}, {}, 0}}}},
        {"no line at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Steps that do and do not line up with the search's buckets; a grid with ragged edges.
        expectSameEverywhere(c.lines, {-1700, -900}, 16, 181, 150, true);
        expectSameEverywhere(c.lines, {-1333.3f, -777.7f}, 37, 77, 61, true);
    }
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, TheGroundDistancesAreThoseOfSingleQueries) {
    engine::World::Get().Reset();
    content::LevelData data;
    std::string why;
    ASSERT_TRUE(content::LoadLevel(GetParam(), data, why)) << why;
    content::Route route;
    ASSERT_TRUE(route.Build(data, why)) << why;
    const Lines lines = route.Lines(4.0f);
    // The level's own ground grid (as the scenery lays it), every third vertex to keep it quick.
    const content::LineDistance near(lines, 60.0f);
    const glm::vec2 origin = near.min() - glm::vec2(650);
    const glm::vec2 size = near.max() - near.min() + glm::vec2(1300);
    expectSameEverywhere(lines, origin, 48, int(std::ceil(size.x / 48)), int(std::ceil(size.y / 48)), false);
    engine::World::Get().Reset();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values(1, 9, 15));

}  // namespace
