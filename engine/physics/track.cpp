#include "engine/physics/track.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace engine {

RR_REGISTER(TrackSegment) {
    r.Field("shape", &TrackSegment::shape);
    r.Field("start", &TrackSegment::start);
    r.Field("startDirection", &TrackSegment::startDirection);
    r.Field("end", &TrackSegment::end);
    r.Field("endDirection", &TrackSegment::endDirection);
    r.Field("radius", &TrackSegment::radius);
    r.Field("angle", &TrackSegment::angle);
    r.Field("railWidth", &TrackSegment::railWidth);
    r.Field("next", &TrackSegment::next);
    r.Field("previous", &TrackSegment::previous);
    r.Op("Rebuild", &TrackSegment::Rebuild);
}
RR_REGISTER(TrackGraph) {}

namespace {

constexpr int kCurveSamples = 64;

glm::vec3 SafeNormal(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}

TrackPose Frame(const glm::vec3& position, const glm::vec3& forward) {
    TrackPose p;
    p.position = position;
    p.forward = SafeNormal(forward, {0, 0, 1});
    const glm::vec3 worldUp(0, 1, 0);
    // A level heading (arcs, flat straights) leaves the vertical as it is: the sum below is then
    // exactly (0, 1, 0), whose length is exactly 1.
    if (p.forward.y == 0.0f && std::isfinite(p.forward.x) && std::isfinite(p.forward.z))
        p.up = worldUp;
    else
        p.up = SafeNormal(worldUp - p.forward * glm::dot(p.forward, worldUp), {0, 0, -1});
    p.right = glm::cross(p.up, p.forward);
    p.rotation = glm::normalize(glm::quat_cast(glm::mat3(p.right, p.up, p.forward)));
    return p;
}

// Level heading: the right-hand vector of a direction turned about the vertical.
glm::vec3 LevelRight(float heading) { return {std::cos(heading), 0.0f, -std::sin(heading)}; }
glm::vec3 LevelForward(float heading) { return {std::sin(heading), 0.0f, std::cos(heading)}; }

}  // namespace

glm::vec3 TrackSegment::curvePoint(float t) const {
    const float scale = glm::length(end - start);
    const glm::vec3 m0 = SafeNormal(startDirection, {0, 0, 1}) * scale;
    const glm::vec3 m1 = SafeNormal(endDirection, {0, 0, 1}) * scale;
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * start + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * end + (t3 - t2) * m1;
}

glm::vec3 TrackSegment::curveTangent(float t) const {
    const float scale = glm::length(end - start);
    const glm::vec3 m0 = SafeNormal(startDirection, {0, 0, 1}) * scale;
    const glm::vec3 m1 = SafeNormal(endDirection, {0, 0, 1}) * scale;
    const float t2 = t * t;
    return (6 * t2 - 6 * t) * start + (3 * t2 - 4 * t + 1) * m0 + (-6 * t2 + 6 * t) * end + (3 * t2 - 2 * t) * m1;
}

// An arc's start heading, radius, turn sign and centre, worked out again only when a field
// they come from has changed (compared bit for bit, so the figures are exactly those of a fresh
// computation).
const TrackSegment::ArcFrame& TrackSegment::arcFrame() const {
    const float key[8] = {start.x, start.y, start.z, startDirection.x, startDirection.y, startDirection.z, radius, angle};
    if (arc_.valid && std::memcmp(key, arc_.key, sizeof key) == 0) return arc_;
    std::memcpy(arc_.key, key, sizeof key);
    const glm::vec3 d0 = SafeNormal({startDirection.x, 0.0f, startDirection.z}, {0, 0, 1});
    arc_.heading0 = std::atan2(d0.x, d0.z);
    arc_.r = std::max(std::abs(radius), 1e-3f);
    arc_.k = angle >= 0 ? 1.0f : -1.0f;
    arc_.centre = start + arc_.k * arc_.r * LevelRight(arc_.heading0);
    arc_.valid = true;
    return arc_;
}

const glm::vec3& TrackSegment::straightDirection() const {
    const float key[9] = {start.x, start.y, start.z, end.x, end.y, end.z, startDirection.x, startDirection.y, startDirection.z};
    if (straight_.valid && std::memcmp(key, straight_.key, sizeof key) == 0) return straight_.direction;
    std::memcpy(straight_.key, key, sizeof key);
    straight_.direction = SafeNormal(end - start, SafeNormal(startDirection, {0, 0, 1}));
    straight_.valid = true;
    return straight_.direction;
}

// The point at distance d and the direction of travel there, before they are made a frame.
void TrackSegment::pointAt(float d, glm::vec3& position, glm::vec3& direction) const {
    switch (shape) {
        case TrackShape::Straight: {
            const glm::vec3 dir = straightDirection();
            position = start + dir * d;
            direction = dir;
            return;
        }
        case TrackShape::Arc: {
            const ArcFrame& a = arcFrame();
            const float heading0 = a.heading0, r = a.r, k = a.k;
            const glm::vec3 centre = a.centre;
            const float along = std::clamp(d, 0.0f, length_);
            const float heading = heading0 + k * along / r;
            const glm::vec3 p = centre - k * r * LevelRight(heading);
            const glm::vec3 f = LevelForward(heading);
            position = p + f * (d - along);
            direction = f;
            return;
        }
        case TrackShape::Curve: {
            if (samples_.size() < 2) break;
            if (d <= 0) {
                position = start + SafeNormal(curveTangent(0), startDirection) * d;
                direction = curveTangent(0);
                return;
            }
            if (d >= length_) {
                const glm::vec3 f = SafeNormal(curveTangent(1), endDirection);
                position = samples_.back() + f * (d - length_);
                direction = f;
                return;
            }
            const auto it = std::upper_bound(sampleDistance_.begin(), sampleDistance_.end(), d);
            const size_t k = std::min(size_t(it - sampleDistance_.begin()), samples_.size() - 1) - 1;
            const float span = sampleDistance_[k + 1] - sampleDistance_[k];
            const float frac = span > 0 ? (d - sampleDistance_[k]) / span : 0.0f;
            position = glm::mix(samples_[k], samples_[k + 1], frac);
            direction = curveTangent((float(k) + frac) / kCurveSamples);
            return;
        }
    }
    position = start;
    direction = startDirection;
}

const TrackPose& TrackSegment::frameFor(const glm::vec3& direction) const {
    const float key[3] = {direction.x, direction.y, direction.z};
    if (frame_.valid && std::memcmp(key, frame_.key, sizeof key) == 0) return frame_.frame;
    std::memcpy(frame_.key, key, sizeof key);
    frame_.frame = Frame(glm::vec3(0.0f), direction);
    frame_.valid = true;
    return frame_.frame;
}

TrackPose TrackSegment::PoseAt(float d) const {
    glm::vec3 position, direction;
    pointAt(d, position, direction);
    TrackPose p = frameFor(direction);
    p.position = position;
    return p;
}

glm::vec3 TrackSegment::ForwardAt(float d) const {
    glm::vec3 position, direction;
    pointAt(d, position, direction);
    // As PoseAt's forward; the rest of the frame is made only by PoseAt.
    const float key[3] = {direction.x, direction.y, direction.z};
    if (frame_.valid && std::memcmp(key, frame_.key, sizeof key) == 0) return frame_.frame.forward;
    return SafeNormal(direction, {0, 0, 1});
}

bool TrackSegment::IsOpen() const {
    if (!gameObject()) return false;
    for (const Collider* c : gameObject()->GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled()) return true;
    return false;
}

void TrackSegment::Rebuild() {
    samples_.clear();
    sampleDistance_.clear();
    switch (shape) {
        case TrackShape::Straight: length_ = glm::length(end - start); break;
        case TrackShape::Arc: length_ = std::abs(radius) * glm::radians(std::abs(angle)); break;
        case TrackShape::Curve: {
            length_ = 0;
            for (int i = 0; i <= kCurveSamples; ++i) {
                samples_.push_back(curvePoint(float(i) / kCurveSamples));
                if (i > 0) length_ += glm::length(samples_[i] - samples_[i - 1]);
                sampleDistance_.push_back(length_);
            }
            break;
        }
    }
    if (!gameObject()) return;

    // The rail collider: a strip of the rail width along the centreline, in the object's space.
    const int intervals = shape == TrackShape::Straight ? 1 : std::max(1, int(std::ceil(length_ / 2.0f)));
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    Transform* t = transform();
    for (int i = 0; i <= intervals; ++i) {
        const TrackPose p = PoseAt(length_ * float(i) / float(intervals));
        vertices.push_back(t->InverseTransformPoint(p.position - p.right * (railWidth * 0.5f)));
        vertices.push_back(t->InverseTransformPoint(p.position + p.right * (railWidth * 0.5f)));
        if (i == 0) continue;
        const int l0 = 2 * (i - 1), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        triangles.insert(triangles.end(), {l0, r0, l1, r0, r1, l1});
    }
    MeshCollider* rail = GetComponent<MeshCollider>();
    if (!rail) rail = gameObject()->AddComponent<MeshCollider>();
    rail->SetMesh(std::move(vertices), std::move(triangles));
}

TrackSegment* TrackGraph::add(const std::string& name) {
    GameObject* go = GameObject::Create(name, transform());
    return go->AddComponent<TrackSegment>();
}

TrackSegment* TrackGraph::AddStraight(const std::string& name, const glm::vec3& from, const glm::vec3& to) {
    TrackSegment* s = add(name);
    s->shape = TrackShape::Straight;
    s->start = from;
    s->end = to;
    s->startDirection = s->endDirection = SafeNormal(to - from, {0, 0, 1});
    s->Rebuild();
    return s;
}

TrackSegment* TrackGraph::AddArc(const std::string& name, const glm::vec3& from, const glm::vec3& direction,
                                 float radius, float degrees) {
    TrackSegment* s = add(name);
    s->shape = TrackShape::Arc;
    s->start = from;
    s->startDirection = direction;
    s->radius = radius;
    s->angle = degrees;
    s->Rebuild();
    const TrackPose e = s->PoseAt(s->length());
    s->end = e.position;
    s->endDirection = e.forward;
    return s;
}

TrackSegment* TrackGraph::AddCurve(const std::string& name, const glm::vec3& from, const glm::vec3& fromDirection,
                                   const glm::vec3& to, const glm::vec3& toDirection) {
    TrackSegment* s = add(name);
    s->shape = TrackShape::Curve;
    s->start = from;
    s->startDirection = fromDirection;
    s->end = to;
    s->endDirection = toDirection;
    s->Rebuild();
    return s;
}

void TrackGraph::Connect(TrackSegment* from, TrackSegment* to) {
    if (!from || !to) {
        Debug::LogError("TrackGraph::Connect: a segment is missing");
        return;
    }
    from->next.emplace_back(to);
    to->previous.emplace_back(from);
}

std::vector<TrackSegment*> TrackGraph::segments() const {
    return gameObject()->GetComponentsInChildren<TrackSegment>(true);
}

TrackSegment* TrackGraph::Find(const std::string& name) const {
    for (TrackSegment* s : segments())
        if (s->gameObject()->name == name) return s;
    return nullptr;
}

}  // namespace engine
