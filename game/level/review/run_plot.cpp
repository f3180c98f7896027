#include "game/level/review/run_plot.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

struct Rgba {
    float r, g, b, a;
};
constexpr Rgba kBack{0.04f, 0.06f, 0.12f, 0.92f};
constexpr Rgba kGrid{0.30f, 0.36f, 0.50f, 0.55f};
constexpr Rgba kLimit{1.0f, 0.82f, 0.22f, 1};
constexpr Rgba kSpeed{0.45f, 0.85f, 1.0f, 1};
constexpr Rgba kOver{1.0f, 0.22f, 0.18f, 0.45f};
constexpr Rgba kGood{0.35f, 0.95f, 0.45f, 1};
constexpr Rgba kBad{1.0f, 0.30f, 0.25f, 1};
constexpr Rgba kStop{0.40f, 0.60f, 1.0f, 1};

class Canvas {
public:
    explicit Canvas(engine::Texture& t) : t_(t) {}
    void blend(int x, int y, const Rgba& c) {
        if (x < 0 || y < 0 || x >= t_.width || y >= t_.height) return;
        std::uint8_t* p = &t_.pixels[(size_t(y) * size_t(t_.width) + size_t(x)) * 4];
        const float a = c.a, keep = 1 - a;
        p[0] = std::uint8_t(std::lround(c.r * 255 * a + p[0] * keep));
        p[1] = std::uint8_t(std::lround(c.g * 255 * a + p[1] * keep));
        p[2] = std::uint8_t(std::lround(c.b * 255 * a + p[2] * keep));
        p[3] = std::uint8_t(std::min(255.0f, a * 255 + p[3] * keep));
    }
    void fill(int x0, int y0, int x1, int y1, const Rgba& c) {
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) blend(x, y, c);
    }
    // A line `w` pixels thick.
    void line(float x0, float y0, float x1, float y1, const Rgba& c, int w) {
        const float len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        const int n = std::max(1, int(std::ceil(len)));
        const int lo = -(w - 1) / 2, hi = w / 2;
        int lastX = 1 << 30, lastY = 1 << 30;
        for (int i = 0; i <= n; ++i) {
            const float f = float(i) / float(n);
            const int x = int(std::lround(x0 + (x1 - x0) * f)), y = int(std::lround(y0 + (y1 - y0) * f));
            if (x == lastX && y == lastY) continue;
            lastX = x;
            lastY = y;
            for (int dy = lo; dy <= hi; ++dy)
                for (int dx = lo; dx <= hi; ++dx) blend(x + dx, y + dy, c);
        }
    }

private:
    engine::Texture& t_;
};

float NiceStep(float span, int wanted) {
    const float raw = span / float(std::max(1, wanted));
    const float p = std::pow(10.0f, std::floor(std::log10(std::max(raw, 1e-3f))));
    for (float m : {1.0f, 2.0f, 2.5f, 5.0f, 10.0f})
        if (raw <= m * p) return m * p;
    return 10 * p;
}

}  // namespace

float RunPlotScale::X(float distance) const {
    return float(left) + std::clamp(distance / maxDistance, 0.0f, 1.0f) * float(width - left - right);
}

float RunPlotScale::Y(float speed) const {
    return float(height - bottom) - std::clamp(speed / maxSpeed, 0.0f, 1.0f) * float(height - top - bottom);
}

float RunPlotScale::distanceStep() const { return NiceStep(maxDistance, 8); }
float RunPlotScale::speedStep() const { return NiceStep(maxSpeed, 4); }

RunPlotScale RunPlotScaleFor(const RunRecord& record, int width, int height) {
    RunPlotScale s;
    s.width = width;
    s.height = height;
    s.left = 44;
    s.right = 14;
    s.top = 30;  // room for the event marks
    s.bottom = 10;
    float far = std::max(record.lineLength, record.FurthestDistance());
    float fast = 10;
    for (const RunSample& x : record.samples) fast = std::max({fast, x.speed, float(x.limit)});
    s.maxDistance = std::max(far, 100.0f);
    s.maxSpeed = fast * 1.12f;
    return s;
}

void DrawRunPlot(const RunRecord& record, const RunPlotScale& s, engine::Texture& texture) {
    texture.Resize(s.width, s.height);
    std::fill(texture.pixels.begin(), texture.pixels.end(), std::uint8_t(0));
    Canvas c(texture);
    c.fill(0, 0, s.width - 1, s.height - 1, kBack);

    // The grid: a line every distance step and every speed step.
    const int x0 = s.left, x1 = s.width - s.right, yTop = s.top, yBase = s.height - s.bottom;
    for (float d = 0; d <= s.maxDistance + 0.5f; d += s.distanceStep()) {
        const int x = int(std::lround(s.X(d)));
        c.fill(x, yTop, x, yBase, kGrid);
    }
    for (float v = 0; v <= s.maxSpeed; v += s.speedStep()) {
        const int y = int(std::lround(s.Y(v)));
        c.fill(x0, y, x1, y, kGrid);
    }

    const auto& p = record.samples;
    // Over the limit: shaded from the limit up to the speed, column by column.
    for (size_t i = 1; i < p.size(); ++i) {
        const RunSample& a = p[i - 1];
        const RunSample& b = p[i];
        if (b.distance < a.distance) continue;
        if (!(int(a.speed) > a.limit || int(b.speed) > b.limit)) continue;
        const int ca = int(std::lround(s.X(a.distance))), cb = int(std::lround(s.X(b.distance)));
        for (int x = ca; x <= std::max(ca, cb); ++x) {
            const float f = cb > ca ? float(x - ca) / float(cb - ca) : 1.0f;
            const float v = a.speed + (b.speed - a.speed) * f;
            const int limit = f < 0.5f ? a.limit : b.limit;
            if (int(v) <= limit) continue;
            c.fill(x, int(std::lround(s.Y(v))), x, int(std::lround(s.Y(float(limit)))), kOver);
        }
    }
    // The limit as a step line: level between changes, straight up or down at each.
    for (size_t i = 1; i < p.size(); ++i) {
        const RunSample& a = p[i - 1];
        const RunSample& b = p[i];
        if (b.distance < a.distance - 1) continue;
        const float ya = s.Y(float(a.limit)), yb = s.Y(float(b.limit));
        const float xb = s.X(b.distance);
        c.line(s.X(a.distance), ya, xb, ya, kLimit, 2);
        if (a.limit != b.limit) c.line(xb, ya, xb, yb, kLimit, 2);
    }
    // The speed; a restart from a save point jumps back, and the line breaks there.
    for (size_t i = 1; i < p.size(); ++i) {
        const RunSample& a = p[i - 1];
        const RunSample& b = p[i];
        if (b.distance < a.distance - 1) continue;
        c.line(s.X(a.distance), s.Y(a.speed), s.X(b.distance), s.Y(b.speed), kSpeed, 3);
    }
    // The events: a triangle over the plot pointing down at the place, and a thin line down.
    for (const RunEvent& e : record.events) {
        Rgba col;
        switch (e.kind) {
            case RunEventKind::Checkpoint:
            case RunEventKind::HornZone:
            case RunEventKind::Signal: col = e.xp < 0 || !e.ok ? kBad : kGood; break;
            case RunEventKind::StationStop: col = kStop; break;
            case RunEventKind::StationMissed:
            case RunEventKind::Crash:
            case RunEventKind::Failure: col = kBad; break;
            default: continue;  // save points, restarts and the end are not marked
        }
        const int x = int(std::lround(s.X(e.distance)));
        for (int row = 0; row < 10; ++row) c.fill(x - (9 - row) / 2 - 1, s.top - 12 + row, x + (9 - row) / 2 + 1, s.top - 12 + row, col);
        Rgba faint = col;
        faint.a = 0.35f;
        c.fill(x, s.top, x, yBase, faint);
    }
    texture.Touch();
}

}  // namespace game
