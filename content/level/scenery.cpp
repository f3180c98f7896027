#include "content/level/scenery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/render/components.h"
#include "engine/render/instanced_mesh.h"

namespace content {

using namespace kit;

namespace {
// Beyond this the ground no longer cares how far the line is.
constexpr float kSceneryFar = 600;
// Where a wood's cell gives way to its far stand-in, and a stretch of track to its stand-ins
// without sleepers and then without rails (at the default quality).
constexpr float kFarTreeDistance = 130;
constexpr float kMidTrackDistance = 40;
constexpr float kFarSleepersDistance = 120;
constexpr float kFarRailsDistance = 300;
// Where a chunk of ground is drawn from every other grid line (its cells are 32 m then), and
// from every fourth (64 m cells, deep in the haze).
constexpr float kFarGroundDistance = 300;
constexpr float kFartherGroundDistance = 700;
// Scenery strung along the line is merged in stretches of this length, so what is behind the
// camera or lost in the fog is left out stretch by stretch.
constexpr float kStretch = 300;
}  // namespace

LineDistance::LineDistance(const std::vector<std::vector<LinePoint>>& lines, float cell) : cell_(cell) {
    min_ = glm::vec2(std::numeric_limits<float>::infinity());
    max_ = -min_;
    for (const auto& line : lines)
        for (const LinePoint& p : line) {
            points_.push_back({p.pos.x, p.pos.z});
            min_ = glm::min(min_, points_.back());
            max_ = glm::max(max_, points_.back());
        }
    if (points_.empty()) {
        min_ = max_ = glm::vec2(0.0f);
        return;
    }
    nx_ = int((max_.x - min_.x) / cell_) + 1;
    nz_ = int((max_.y - min_.y) / cell_) + 1;
    buckets_.resize(size_t(nx_) * nz_);
    for (size_t i = 0; i < points_.size(); ++i) {
        int bx = int((points_[i].x - min_.x) / cell_), bz = int((points_[i].y - min_.y) / cell_);
        buckets_[size_t(bz) * nx_ + bx].push_back(int(i));
    }
    for (size_t b = 0; b < buckets_.size(); ++b) {
        if (buckets_[b].empty()) continue;
        Occupied o{points_[size_t(buckets_[b].front())], points_[size_t(buckets_[b].front())], int(b)};
        for (int i : buckets_[b]) {
            o.lo = glm::min(o.lo, points_[size_t(i)]);
            o.hi = glm::max(o.hi, points_[size_t(i)]);
        }
        occupied_.push_back(o);
    }
}

float LineDistance::At(glm::vec2 xz) const {
    if (points_.empty()) return 1e9f;
    const int cx = int(std::floor((xz.x - min_.x) / cell_)), cz = int(std::floor((xz.y - min_.y) / cell_));
    float best = std::numeric_limits<float>::infinity();
    // Rings of buckets outward; a ring can only hold nearer points while it is nearer than the best.
    auto visit = [&](int bx, int bz) {
        if (bx < 0 || bz < 0 || bx >= nx_ || bz >= nz_) return;
        for (int i : buckets_[size_t(bz) * nx_ + bx]) best = std::min(best, glm::length(points_[i] - xz));
    };
    for (int ring = 0; ring < std::max(nx_, nz_) + std::abs(cx) + std::abs(cz) + 2; ++ring) {
        if ((ring - 1) * cell_ > std::min(best, kSceneryFar)) break;
        // The ring's edge only: its top and bottom rows, then the two columns between them.
        const int x0 = std::max(cx - ring, 0), x1 = std::min(cx + ring, nx_ - 1);
        for (int bz : {cz - ring, cz + ring}) {
            if (bz < 0 || bz >= nz_) continue;
            for (int bx = x0; bx <= x1; ++bx) visit(bx, bz);
            if (ring == 0) break;
        }
        for (int bz = std::max(cz - ring + 1, 0); bz <= std::min(cz + ring - 1, nz_ - 1); ++bz) {
            visit(cx - ring, bz);
            if (ring > 0) visit(cx + ring, bz);
        }
    }
    return std::min(best, kSceneryFar);
}

bool LineDistance::Within(glm::vec2 xz, float r) const {
    if (points_.empty()) return 1e9f < r;
    if (!(r <= kSceneryFar)) return At(xz) < r;
    // A point nearer than r lies in a bucket the square [xz - r, xz + r] touches; one bucket more
    // on every side leaves room for rounding.
    auto bucket = [&](float v, float lo) { return int(std::floor((v - lo) / cell_)); };
    const int x0 = std::max(bucket(xz.x - r, min_.x) - 1, 0), x1 = std::min(bucket(xz.x + r, min_.x) + 1, nx_ - 1);
    const int z0 = std::max(bucket(xz.y - r, min_.y) - 1, 0), z1 = std::min(bucket(xz.y + r, min_.y) + 1, nz_ - 1);
    for (int bz = z0; bz <= z1; ++bz)
        for (int bx = x0; bx <= x1; ++bx)
            for (int i : buckets_[size_t(bz) * nx_ + bx])
                if (glm::length(points_[i] - xz) < r) return true;
    return false;
}

std::vector<float> LineDistance::Grid(glm::vec2 origin, float step, int nx, int nz) const {
    std::vector<float> out(size_t(nx + 1) * size_t(nz + 1), 1e9f);
    if (points_.empty()) return out;
    constexpr int kBlock = 4;
    // The bounds are worked out in another order than the distances: a little room for rounding.
    constexpr float kSlack = 1.0f;
    std::vector<int> near, candidates;
    for (int j0 = 0; j0 <= nz; j0 += kBlock)
        for (int i0 = 0; i0 <= nx; i0 += kBlock) {
            const int i1 = std::min(i0 + kBlock - 1, nx), j1 = std::min(j0 + kBlock - 1, nz);
            const glm::vec2 lo(origin.x + float(i0) * step, origin.y + float(j0) * step);
            const glm::vec2 hi(origin.x + float(i1) * step, origin.y + float(j1) * step);
            // Nearest and farthest any point of the box [a, b] can be from any vertex of the block.
            auto gap = [&](glm::vec2 a, glm::vec2 b) { return glm::length(glm::max(glm::max(lo - b, a - hi), glm::vec2(0.0f))); };
            auto span = [&](glm::vec2 a, glm::vec2 b) { return glm::length(glm::max(b - lo, hi - a)); };
            // Every vertex has a point within `bound` (or reads kSceneryFar): nothing further can win.
            float bound = kSceneryFar;
            for (const Occupied& o : occupied_) bound = std::min(bound, span(o.lo, o.hi));
            near.clear();
            for (const Occupied& o : occupied_)
                if (gap(o.lo, o.hi) <= bound + kSlack)
                    for (int k : buckets_[size_t(o.bucket)]) {
                        near.push_back(k);
                        bound = std::min(bound, span(points_[size_t(k)], points_[size_t(k)]));
                    }
            candidates.clear();
            for (int k : near)
                if (gap(points_[size_t(k)], points_[size_t(k)]) <= bound + kSlack) candidates.push_back(k);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    // The same vertex position a caller of At() works out.
                    const glm::vec2 xz(origin.x + i * step, origin.y + j * step);
                    float best = std::numeric_limits<float>::infinity();
                    for (int k : candidates) best = std::min(best, glm::length(points_[size_t(k)] - xz));
                    out[size_t(j) * size_t(nx + 1) + size_t(i)] = std::min(best, kSceneryFar);
                }
        }
    return out;
}

float Ground::GridHeight(int i, int j) const {
    i = std::clamp(i, 0, nx);
    j = std::clamp(j, 0, nz);
    const size_t k = size_t(j) * size_t(nx + 1) + size_t(i);
    if (!known.empty() && !known[k]) {
        heights[k] = shape(i, j);
        known[k] = 1;
    }
    return heights[k];
}

float Ground::HeightAt(float x, float z) const {
    float gx = std::clamp((x - origin.x) / cell, 0.0f, float(nx) - 1e-3f);
    float gz = std::clamp((z - origin.y) / cell, 0.0f, float(nz) - 1e-3f);
    int i = int(gx), j = int(gz);
    float fx = gx - i, fz = gz - j;
    float h00 = GridHeight(i, j), h10 = GridHeight(i + 1, j), h01 = GridHeight(i, j + 1), h11 = GridHeight(i + 1, j + 1);
    // Cells are split along the (i, j) to (i + 1, j + 1) diagonal, as the mesh is.
    if (fz >= fx) return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
    return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
}

namespace {

constexpr float kMargin = 650;

float groundShape(float x, float z, float d, float hills, int seed) {
    float rolling = (Fbm(x * 0.006f, z * 0.006f, 3 + seed) - 0.45f) * 30.0f + (Fbm(x * 0.03f, z * 0.03f, 11 + seed) - 0.5f) * 4.0f;
    float flat = glm::smoothstep(12.0f, 80.0f, d);
    float far = glm::smoothstep(150.0f, 520.0f, d) * hills * Fbm(x * 0.004f + 7, z * 0.004f, 5 + seed);
    return -0.05f + rolling * flat + far;
}

void addGroundGrid(Mesh& mesh, const Ground& g, const std::vector<float>& near, vec4 grass, const std::vector<int>& columns,
                   const std::vector<int>& rows, float skirt);

// The grid lines a chunk from `first` to `last` is drawn with: every `step`th (counted over the
// whole grid, so neighbouring chunks share their edge's samples) and both ends.
std::vector<int> gridSamples(int first, int last, int step) {
    std::vector<int> out{first};
    for (int i = (first / step + 1) * step; i < last; i += step) out.push_back(i);
    if (last > first) out.push_back(last);
    return out;
}

// Distances from every ground vertex to the line, worked out once, when first wanted.
class GridDistances {
public:
    GridDistances(std::shared_ptr<const LineDistance> near, const Ground& g, std::vector<float> values)
        : near_(std::move(near)), origin_(g.origin), cell_(g.cell), nx_(g.nx), nz_(g.nz), values_(std::move(values)) {}
    const std::vector<float>& get() const {
        if (values_.empty()) values_ = near_->Grid(origin_, cell_, nx_, nz_);
        return values_;
    }

private:
    std::shared_ptr<const LineDistance> near_;
    glm::vec2 origin_;
    float cell_;
    int nx_, nz_;
    mutable std::vector<float> values_;
};

// How deep the skirt of a chunk drawn coarser must hang. Far off, a chunk is drawn from every
// other grid line, farther still from every fourth. Where it meets a neighbour drawn finer, its
// edge may stand a little off the neighbour's; a skirt hanging from it closes the gap. It is as
// deep as the largest step between the edge drawn from every other and every fourth line plus
// both their steps off the full grid, so it reaches whichever edge the neighbour has.
float skirtDepth(const Ground& g, int cx, int cz, int ex, int ez) {
    float drop = 0.5f;
    auto along = [&](int k, bool alongX, int fixed) { return alongX ? g.GridHeight(k, fixed) : g.GridHeight(fixed, k); };
    // The edge drawn from `samples` at grid line k, by straight lines between them.
    auto coarse = [&](const std::vector<int>& samples, int k, bool alongX, int fixed) {
        auto hi = std::lower_bound(samples.begin(), samples.end(), k);
        if (*hi == k || hi == samples.begin()) return along(*hi, alongX, fixed);
        const int b = *hi, a = *(hi - 1);
        const float t = float(k - a) / float(b - a);
        return along(a, alongX, fixed) * (1 - t) + along(b, alongX, fixed) * t;
    };
    for (bool alongX : {true, false}) {
        const int first = alongX ? cx : cz, last = alongX ? ex : ez;
        const std::vector<int> two = gridSamples(first, last, 2), four = gridSamples(first, last, 4);
        const int sides[2] = {alongX ? cz : cx, alongX ? ez : ex};
        for (int fixed : sides)
            for (int k = first; k <= last; ++k) {
                const float h = along(k, alongX, fixed);
                const float off2 = std::fabs(coarse(two, k, alongX, fixed) - h);
                const float off4 = std::fabs(coarse(four, k, alongX, fixed) - h);
                drop = std::max(drop, off2 + off4 + 0.5f);
            }
    }
    return drop;
}

void buildTerrain(const Ground& g, const std::shared_ptr<const GridDistances>& lineDistance, vec4 grass,
                  const std::shared_ptr<engine::Material>& mat) {
    engine::GameObject* root = engine::GameObject::Create("Terrain");
    auto grid = std::make_shared<const Ground>(g);
    constexpr int per = 25;
    for (int cz = 0; cz < g.nz; cz += per)
        for (int cx = 0; cx < g.nx; cx += per) {
            const int ex = std::min(cx + per, g.nx), ez = std::min(cz + per, g.nz);
            auto m = Deferred("TerrainChunk", [grid, lineDistance, grass, cx, cz, ex, ez](Mesh& mesh) {
                addGroundGrid(mesh, *grid, lineDistance->get(), grass, gridSamples(cx, ex, 1), gridSamples(cz, ez, 1), 0);
            });
            // Both coarser tiers hang the same skirt, worked out when the first of them is made.
            auto drop = std::make_shared<float>(-1.0f);
            auto coarser = [grid, lineDistance, grass, cx, cz, ex, ez, drop](int step) {
                return [grid, lineDistance, grass, cx, cz, ex, ez, drop, step](Mesh& mesh) {
                    if (*drop < 0) *drop = skirtDepth(*grid, cx, cz, ex, ez);
                    addGroundGrid(mesh, *grid, lineDistance->get(), grass, gridSamples(cx, ex, step), gridSamples(cz, ez, step), *drop);
                };
            };
            auto far = Deferred("FarTerrainChunk", coarser(2));
            auto farther = Deferred("FarTerrainChunk", coarser(4));
            auto* r = MeshObject("Chunk", m, mat, root->transform())->GetComponent<engine::MeshRenderer>();
            r->lods = {{kFarGroundDistance, far}, {kFartherGroundDistance, farther}};
            Settle(far, mat.get());
            Settle(farther, mat.get());
        }
}

void addGroundGrid(Mesh& mesh, const Ground& g, const std::vector<float>& near, vec4 grass, const std::vector<int>& columns,
                   const std::vector<int>& rows, float skirt) {
    Mesh* m = &mesh;
    const int n = int(columns.size());
    for (int j : rows)
        for (int i : columns) {
            float x = g.origin.x + i * g.cell, z = g.origin.y + j * g.cell;
            vec3 nrm = glm::normalize(
                vec3(g.GridHeight(i - 1, j) - g.GridHeight(i + 1, j), 2 * g.cell, g.GridHeight(i, j - 1) - g.GridHeight(i, j + 1)));
            m->positions.push_back({x, g.GridHeight(i, j), z});
            m->normals.push_back(nrm);
            m->uvs.push_back({x / 6.0f, z / 6.0f});
            // Meadow greens in patches, drier on slopes, worn near the line.
            const vec3 base(grass);
            float patch = Fbm(x * 0.02f, z * 0.02f, 21), fine = Fbm(x * 0.09f, z * 0.09f, 23);
            vec3 c = glm::mix(base * vec3(0.41f, 0.67f, 0.28f), base * vec3(0.83f, 0.94f, 0.5f),
                              glm::smoothstep(0.3f, 0.7f, patch));
            c *= 0.85f + 0.3f * fine;
            c = glm::mix(c, vec3(0.56f, 0.55f, 0.35f), std::clamp((1 - nrm.y) * 3.0f, 0.0f, 0.6f));
            c = glm::mix(vec3(0.45f, 0.42f, 0.32f), c,
                         glm::smoothstep(3.0f, 9.0f, near[size_t(j) * size_t(g.nx + 1) + size_t(i)]));
            m->colors.push_back(vec4(c, 1));
        }
    const int rowCount = int(rows.size());
    for (int j = 0; j + 1 < rowCount; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            auto a = std::uint32_t(j * n + i), b = a + 1, c = a + std::uint32_t(n), d = c + 1;
            for (std::uint32_t k : {a, c, d, a, d, b}) m->indices.push_back(k);
        }
    if (skirt <= 0) return;
    // Round the border, each edge hangs a strip `skirt` deep, seen from either side.
    std::vector<std::uint32_t> border;
    for (int i = 0; i < n; ++i) border.push_back(std::uint32_t(i));
    for (int j = 1; j < rowCount; ++j) border.push_back(std::uint32_t(j * n + n - 1));
    for (int i = n - 2; i >= 0; --i) border.push_back(std::uint32_t((rowCount - 1) * n + i));
    for (int j = rowCount - 2; j >= 0; --j) border.push_back(std::uint32_t(j * n));
    for (size_t e = 0; e + 1 < border.size(); ++e) {
        const std::uint32_t top[2] = {border[e], border[e + 1]};
        const auto base = std::uint32_t(m->positions.size());
        for (std::uint32_t t : top) {
            m->positions.push_back(m->positions[t] - vec3(0, skirt, 0));
            m->normals.push_back(m->normals[t]);
            m->uvs.push_back(m->uvs[t]);
            m->colors.push_back(m->colors[t]);
        }
        for (std::uint32_t k : {top[0], base, base + 1, top[0], base + 1, top[1], top[0], base + 1, base, top[0], top[1], base + 1})
            m->indices.push_back(k);
    }
}

// A stretch of track bed: the ballast, then (`parts` >= 1) the rails, then (2) the sleepers; -1:
// the sleepers alone.
void trackChunk(Mesh& m, const std::vector<LinePoint>& chunk, int parts) {
    const vec4 ballastTop(0.56f, 0.53f, 0.49f, 1), ballastSide(0.47f, 0.44f, 0.40f, 1);
    const vec4 sleeper(0.36f, 0.27f, 0.19f, 1), steel(0.42f, 0.40f, 0.39f, 1), head(0.78f, 0.78f, 0.80f, 1);
    const std::vector<vec2> ballast = {{-2.3f, -0.05f}, {-1.55f, 0.32f}, {1.55f, 0.32f}, {2.3f, -0.05f}};
    const std::vector<vec2> rail = {{-0.036f, 0.45f}, {-0.036f, 0.62f}, {0.036f, 0.62f}, {0.036f, 0.45f}};
    const float halfGauge = 0.7175f;
    if (parts >= 0) {
        Sweep(m, chunk, 0, ballast, {ballastSide, ballastTop, ballastSide, ballastSide});
        if (parts < 1) return;
        for (float side : {-halfGauge, halfGauge}) Sweep(m, chunk, side, rail, {steel, head, steel, steel});
        if (parts < 2) return;
    }
    const float start = chunk.front().distance, end = chunk.back().distance;
    size_t seg = 0;
    for (float d = std::ceil(start / 0.65f) * 0.65f; d < end; d += 0.65f) {
        while (seg + 2 < chunk.size() && chunk[seg + 1].distance <= d) ++seg;
        const LinePoint& a = chunk[seg];
        const LinePoint& b = chunk[seg + 1];
        float t = std::clamp((d - a.distance) / std::max(b.distance - a.distance, 1e-4f), 0.0f, 1.0f);
        vec3 pos = glm::mix(a.pos, b.pos, t);
        vec3 f = glm::normalize(glm::mix(a.forward, b.forward, t));
        AddSleeper(m, pos, f, d, sleeper);
    }
}

// Every `step`th point of a stretch, and its last: the far stand-ins sweep the bed and rails along
// chords of 4 or 8 m, which stand within a few centimetres of the curve (under a pixel there).
std::vector<LinePoint> everyNth(const std::vector<LinePoint>& points, size_t step) {
    std::vector<LinePoint> out;
    for (size_t i = 0; i < points.size(); i += step) out.push_back(points[i]);
    if (!points.empty() && (points.size() - 1) % step != 0) out.push_back(points.back());
    return out;
}

void buildTrack(const Route& route, const Palette& pal) {
    engine::GameObject* root = engine::GameObject::Create("TrackBed");
    for (const std::vector<LinePoint>& line : route.Lines(2.0f)) {
        // Chunks of about 60 m, so the renderer can leave out what is behind the camera.
        for (size_t first = 0; first + 1 < line.size(); first += 30) {
            size_t last = std::min(first + 30, line.size() - 1);
            auto chunk = std::make_shared<const std::vector<LinePoint>>(line.begin() + long(first), line.begin() + long(last) + 1);
            // Far off, sleepers and then rails are thinner than a pixel: the stand-ins leave them
            // out. The sleepers are a renderer of their own, so no stand-in holds a copy of them.
            auto m = Deferred("TrackChunk", [chunk](Mesh& mesh) { trackChunk(mesh, *chunk, 1); });
            auto mid = Deferred("FarTrackChunk", [chunk](Mesh& mesh) { trackChunk(mesh, everyNth(*chunk, 2), 1); });
            auto railed = Deferred("FarTrackChunk", [chunk](Mesh& mesh) { trackChunk(mesh, everyNth(*chunk, 4), 1); });
            auto bed = Deferred("FarTrackChunk", [chunk](Mesh& mesh) { trackChunk(mesh, everyNth(*chunk, 4), 0); });
            auto* r = MeshObject("Chunk", m, pal.gravel, root->transform())->GetComponent<engine::MeshRenderer>();
            r->lods = {{kMidTrackDistance, mid}, {kFarSleepersDistance, railed}, {kFarRailsDistance, bed}};
            Settle(mid, pal.gravel.get());
            Settle(railed, pal.gravel.get());
            Settle(bed, pal.gravel.get());
            auto sleepers = Deferred("Sleepers", [chunk](Mesh& mesh) { trackChunk(mesh, *chunk, -1); });
            auto* sr = MeshObject("Sleepers", sleepers, pal.gravel, root->transform())->GetComponent<engine::MeshRenderer>();
            sr->lods = {{kFarSleepersDistance, nullptr}};
        }
    }
}

void buildWoods(const SceneryData& s, const Ground& g, const std::shared_ptr<const Ground>& ground, const LineDistance& near,
                const Palette& pal) {
    engine::GameObject* root = engine::GameObject::Create("Trees");
    // Each kind of tree is one small mesh (and its stand-in) the whole wood draws copies of.
    struct Kind {
        std::shared_ptr<Mesh> near, far;
    };
    Kind kinds[2];
    for (int k = 0; k < 2; ++k) {
        const bool evergreen = k == 0;
        kinds[k].near = Deferred(evergreen ? "Evergreen" : "Broadleaf", [evergreen](Mesh& m) { AddTreeKind(&m, evergreen, nullptr); });
        kinds[k].far = Deferred(evergreen ? "FarEvergreen" : "FarBroadleaf", [evergreen](Mesh& m) { AddTreeKind(nullptr, evergreen, &m); });
        Settle(kinds[k].near, pal.painted.get());
        Settle(kinds[k].far, pal.painted.get());
    }
    // Headless, the copies (and the ground heights they stand on) are worked out when first
    // drawn, which is never; the picks are still made here, in the same order.
    const bool later = engine::Application::isHeadless();
    Rng rng{std::uint32_t(7 + s.seed * 131)};
    const float cell = 150;
    const vec2 lo = near.min() - vec2(450), hi = near.max() + vec2(450);
    for (float cz = lo.y; cz < hi.y; cz += cell)
        for (float cx = lo.x; cx < hi.x; cx += cell) {
            if (near.At({cx + cell / 2, cz + cell / 2}) > 450) continue;
            std::vector<TreeSpec> stand;
            for (int i = 0; i < s.trees; ++i) {
                vec2 p(cx + rng.next() * cell, cz + rng.next() * cell);
                float woods = Fbm(p.x * 0.012f, p.y * 0.012f, 31 + s.seed);
                if (near.Within(p, 16) || (woods < 0.55f && rng.next() > 0.08f)) continue;
                stand.push_back(PickTree(rng, {p.x, later ? 0.0f : g.HeightAt(p.x, p.y) - 0.2f, p.y},
                                          vec4(glm::clamp(vec3(s.foliage), vec3(0.0f), vec3(4.0f)), 1.0f)));
            }
            if (stand.empty()) continue;
            // One block of copies per kind of tree: left out whole when out of sight, drawn as its
            // stand-ins from 130 m (a crown that far is some 25 pixels across at 1280×800: the
            // outline is what shows).
            for (int k = 0; k < 2; ++k) {
                std::vector<TreeSpec> trees;
                for (const TreeSpec& t : stand)
                    if (t.evergreen == (k == 0)) trees.push_back(t);
                if (trees.empty()) continue;
                auto copies = std::make_shared<engine::MeshInstances>();
                if (later) {
                    copies->Defer([ground, trees = std::move(trees)](std::vector<engine::MeshInstance>& items) {
                        for (TreeSpec t : trees) {
                            t.p.y = ground->HeightAt(t.p.x, t.p.z) - 0.2f;
                            items.push_back(TreeCopy(t));
                        }
                    });
                } else {
                    for (const TreeSpec& t : trees) copies->items.push_back(TreeCopy(t));
                }
                auto* r = engine::GameObject::Create("Cell", root->transform())->AddComponent<engine::InstancedMeshRenderer>();
                r->mesh = kinds[k].near;
                r->lods.push_back({kFarTreeDistance, kinds[k].far});
                r->instances = std::move(copies);
                r->material = pal.painted;
            }
        }
}

void buildVillages(const SceneryData& s, const Route& route, const Ground& g, const LineDistance& near, const Palette& pal) {
    engine::GameObject* root = engine::GameObject::Create("Village");
    Rng rng{std::uint32_t(42 + s.seed * 17)};
    const vec4 walls[] = {{0.90f, 0.86f, 0.76f, 1}, {0.82f, 0.74f, 0.62f, 1}, {0.93f, 0.92f, 0.88f, 1}, {0.70f, 0.52f, 0.40f, 1}};
    const vec4 roofs[] = {{0.55f, 0.22f, 0.16f, 1}, {0.32f, 0.30f, 0.32f, 1}, {0.62f, 0.30f, 0.18f, 1}};
    for (int v = 0; v < s.villages; ++v) {
        // Beside the line, now on one side, now the other.
        const float at = route.length() * (float(v) + 0.5f) / float(std::max(1, s.villages));
        const engine::TrackPose p = route.PoseAt(at);
        const float side = (v % 2) ? -1.0f : 1.0f;
        const vec3 c3 = p.position + p.right * (side * rng.range(70, 140));
        const vec2 c(c3.x, c3.z);
        auto m = std::make_shared<Mesh>();
        m->name = "Houses";
        for (int i = 0; i < 7; ++i) {
            vec2 q = c + vec2(rng.range(-40, 40), rng.range(-40, 40));
            if (near.Within(q, 28)) continue;
            float w = rng.range(5, 8), l = rng.range(7, 11), h = rng.range(3, 5.5f);
            AddHouse(*m, {q.x, g.HeightAt(q.x, q.y), q.y}, rng.range(-30, 30), w, l, h, walls[i % 4], roofs[(i + 1) % 3]);
        }
        if (!m->indices.empty()) MeshObject("Houses", m, pal.painted, root->transform());
    }
}

// Telegraph poles down the left of the route and bushes scattered near the line. Where they go
// is picked here; the stretches' meshes (and the ground heights they stand on) are made as the
// other scenery only the renderer reads.
void buildLineside(const SceneryData& s, const Route& route, const std::shared_ptr<const Ground>& ground, const LineDistance& near,
                   const Palette& pal) {
    struct Pole {
        vec3 base;
        float yaw;
    };
    struct Bush {
        vec3 pos;
        float r;
        vec4 colour;
    };
    struct Stretch {
        std::vector<Pole> poles;
        std::vector<Bush> bushes;
    };
    std::vector<Stretch> stretches(size_t(route.length() / kStretch) + 1);
    auto stretch = [&](float along) -> Stretch& {
        return stretches[std::min(stretches.size() - 1, size_t(std::max(along, 0.0f) / kStretch))];
    };
    const vec4 wood(0.30f, 0.24f, 0.18f, 1), bush(0.20f, 0.36f, 0.14f, 1);
    for (float d = 10; d < route.length(); d += 44) {
        const engine::TrackPose p = route.PoseAt(d);
        const vec3 base = p.position - p.right * 6.0f;
        stretch(d).poles.push_back({base, glm::degrees(std::atan2(p.forward.x, p.forward.z))});
    }
    Rng rng{std::uint32_t(99 + s.seed)};
    for (int i = 0; i < int(route.length() / 12); ++i) {
        const float along = rng.range(0, route.length());
        const engine::TrackPose p = route.PoseAt(along);
        float side = rng.next() < 0.5f ? -1.0f : 1.0f, off = rng.range(12, 40);
        vec3 pos = p.position + p.right * (side * off) + p.forward * rng.range(-2, 2);
        if (near.Within({pos.x, pos.z}, 10)) continue;
        const float r = rng.range(0.6f, 1.5f);
        stretch(along).bushes.push_back({pos, r, Brighter(bush, rng.range(0.8f, 1.25f))});
    }
    engine::GameObject* root = engine::GameObject::Create("Lineside");
    for (Stretch& st : stretches) {
        if (st.poles.empty() && st.bushes.empty()) continue;
        auto m = Deferred("Lineside", [ground, st = std::move(st), wood](Mesh& mesh) {
            for (Pole pole : st.poles) {
                pole.base.y = ground->HeightAt(pole.base.x, pole.base.z);
                AddShape(mesh, engine::Meshes::Cylinder(0.11f, 7.5f, 6), At(pole.base + vec3(0, 3.5f, 0)), wood);
                AddBox(mesh, At(pole.base, pole.yaw), {-0.9f, 6.6f, -0.06f}, {0.9f, 6.75f, 0.06f}, wood);
            }
            for (Bush b : st.bushes) {
                b.pos.y = ground->HeightAt(b.pos.x, b.pos.z);
                const mat4 t = glm::scale(At(b.pos + vec3(0, b.r * 0.45f, 0)), vec3(1.0f, 0.7f, 1.0f));
                AddShape(mesh, engine::Meshes::Sphere(b.r, 3, 6), t, b.colour);
            }
        });
        MeshObject("Stretch", m, pal.painted, root->transform());
    }
}

}  // namespace

Ground BuildScenery(const LevelData& data, const Route& route, const Palette& pal) {
    const auto lines = route.Lines(4.0f);
    const auto lineDistance = std::make_shared<const LineDistance>(lines, 60.0f);
    const LineDistance& near = *lineDistance;
    Ground g;
    g.cell = 16;
    g.origin = near.min() - vec2(kMargin);
    const vec2 size = near.max() - near.min() + vec2(2 * kMargin);
    g.nx = int(std::ceil(size.x / g.cell));
    g.nz = int(std::ceil(size.y / g.cell));
    g.heights.resize(size_t(g.nx + 1) * size_t(g.nz + 1));
    const float hills = data.scenery.hills;
    const int seed = data.scenery.seed;
    std::vector<float> distances;
    if (engine::Application::isHeadless()) {
        // Nothing draws the ground: only the heights the level's objects stand on are read.
        g.shape = [lineDistance, origin = g.origin, cell = g.cell, hills, seed](int i, int j) {
            const float x = origin.x + i * cell, z = origin.y + j * cell;
            return groundShape(x, z, lineDistance->At({x, z}), hills, seed);
        };
        g.known.assign(g.heights.size(), 0);
    } else {
        distances = near.Grid(g.origin, g.cell, g.nx, g.nz);
        for (int j = 0; j <= g.nz; ++j)
            for (int i = 0; i <= g.nx; ++i) {
                float x = g.origin.x + i * g.cell, z = g.origin.y + j * g.cell;
                const size_t k = size_t(j) * size_t(g.nx + 1) + size_t(i);
                g.heights[k] = groundShape(x, z, distances[k], hills, seed);
            }
    }
    const auto gridDistances = std::make_shared<const GridDistances>(lineDistance, g, std::move(distances));
    // The level's grass colour, relative to the meadow the palette was drawn for.
    buildTerrain(g, gridDistances, data.scenery.grass / vec4(0.66f, 0.72f, 0.60f, 1), pal.grass);
    buildTrack(route, pal);
    // The ground as the scenery made when first drawn reads it (headless, its heights are still
    // worked out as they are read).
    const auto ground = std::make_shared<const Ground>(g);
    buildWoods(data.scenery, g, ground, near, pal);
    buildVillages(data.scenery, route, g, near, pal);
    buildLineside(data.scenery, route, ground, near, pal);
    return g;
}

}  // namespace content
