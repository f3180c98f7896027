#include "engine/physics/rail_train.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

RR_REGISTER(RailTrain) {
    r.Field("startSegment", &RailTrain::startSegment);
    r.Field("startDistance", &RailTrain::startDistance);
    r.Field("bodies", &RailTrain::bodies);
    r.Computed("speed", [](const RailTrain& t) { return t.speed(); });
    r.Computed("derailed", [](const RailTrain& t) { return t.derailed(); });
    r.Op("Derail", &RailTrain::Derail);
}

namespace {

TrackSegment* FirstOpen(const std::vector<Handle<TrackSegment>>& options) {
    for (const auto& h : options)
        if (TrackSegment* s = h.get(); s && s->IsOpen()) return s;
    return nullptr;
}

// The rolling radius of a wheel body: its round collider, scaled as the physics world scales it.
float RollingRadius(const Rigidbody* rb) {
    const glm::vec3 s = glm::abs(rb->transform()->lossyScale());
    if (auto* sphere = rb->GetComponent<SphereCollider>(); sphere && !sphere->isTrigger)
        return std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
    if (auto* capsule = rb->GetComponent<CapsuleCollider>(); capsule && !capsule->isTrigger) {
        const int axis = std::clamp(capsule->direction, 0, 2);
        return std::abs(capsule->radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    }
    return 0;
}

float Damping(float drag, float dt) { return std::max(0.0f, 1.0f - drag * dt); }

}  // namespace

RailTrain::RailTrain(const RailTrain& other)
    : Behaviour(other), startSegment(other.startSegment), startDistance(other.startDistance), bodies(other.bodies) {}

void RailTrain::OnEnable() {
    detail::PhysicsWorld::Get().AddTrain(this);
    // Back on after a pause: the same place, standing still.
    if (attached_ && !derailed_) {
        speed_ = 0;
        claimBodies(true);
    }
}

void RailTrain::OnDisable() {
    detail::PhysicsWorld::Get().RemoveTrain(this);
    if (attached_ && !derailed_) claimBodies(false);
}

void RailTrain::claimBodies(bool claim) {
    for (Member& m : members_) {
        Rigidbody* rb = m.rb.get();
        if (!rb) continue;
        rb->train_ = claim ? this : nullptr;
        detail::PhysicsWorld::Get().BodyChanged(rb);
    }
}

void RailTrain::collectMembers() {
    members_.clear();
    std::vector<Rigidbody*> list;
    for (const auto& h : bodies)
        if (h) list.push_back(h.get());
    if (list.empty()) list = gameObject()->GetComponentsInChildren<Rigidbody>();
    const Transform* root = transform();
    const glm::quat invRoot = glm::inverse(root->rotation());
    const glm::vec3 rootPos = root->position();
    for (Rigidbody* rb : list) {
        Member m;
        m.rb = rb;
        const glm::vec3 local = invRoot * (rb->transform()->position() - rootPos);
        m.along = local.z;
        m.offset = {local.x, local.y};
        m.relative = invRoot * rb->transform()->rotation();
        m.radius = RollingRadius(rb);
        m.wheel = m.radius > 0;
        m.sign = (m.relative * glm::vec3(1, 0, 0)).x >= 0 ? 1.0f : -1.0f;
        m.inertiaPerMass = detail::PhysicsWorld::Get().InertiaPerMass(rb);
        members_.push_back(m);
    }
    // Parents before children, so a child's world pose is written after its parent's.
    auto depth = [](const Member& m) {
        int d = 0;
        for (const Transform* t = m.rb->transform(); t; t = t->parent()) ++d;
        return d;
    };
    std::stable_sort(members_.begin(), members_.end(),
                     [&](const Member& a, const Member& b) { return depth(a) < depth(b); });
    lead_ = -1;
    rearmost_ = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        const Member& m = members_[i];
        rearmost_ = std::min(rearmost_, m.along);
        const bool better = lead_ < 0 || (m.wheel && !members_[lead_].wheel) ||
                            (m.wheel == members_[lead_].wheel && m.along > members_[lead_].along);
        if (better) lead_ = int(i);
    }
    membersKnown_ = true;
}

void RailTrain::setOnTrack(TrackSegment* segment, float distance) {
    path_.assign(1, Piece{segment, 0.0});
    position_ = distance;
    speed_ = 0;
    derailed_ = false;
    attached_ = true;
    // Trace back far enough for the rearmost body; past the track's start it stands on the
    // start's continuation.
    for (int guard = 0; guard < 64 && position_ + rearmost_ < path_.front().start; ++guard) {
        TrackSegment* prev = FirstOpen(path_.front().segment->previous);
        if (!prev) break;
        path_.insert(path_.begin(), Piece{prev, path_.front().start - prev->length()});
    }
    const TrackPose p = segment->PoseAt(distance);
    transform()->SetPositionAndRotation(p.position, p.rotation);
    for (Member& m : members_) m.spin = 0;
    claimBodies(true);
    advancePath();
    if (!derailed_) placeBodies(0);
}

void RailTrain::Place(TrackSegment* segment, float distance) {
    if (!segment) {
        Debug::LogError("RailTrain::Place: no track segment for " + gameObject()->name);
        return;
    }
    if (!membersKnown_) collectMembers();
    setOnTrack(segment, distance);
}

void RailTrain::Derail() {
    if (!attached_ || derailed_) return;
    derailed_ = true;
    for (Member& m : members_) {
        Rigidbody* rb = m.rb.get();
        if (!rb) continue;
        // It leaves with the velocity it had on the rails.
        rb->velocity_ = speed_ * poseAt(position_ + m.along).forward;
        if (m.wheel) rb->angularVelocity_ = (m.sign * speed_ / m.radius) * (rb->transform()->rotation() * glm::vec3(1, 0, 0));
        rb->train_ = nullptr;
        detail::PhysicsWorld::Get().BodyChanged(rb);
    }
}

const TrackSegment* RailTrain::segmentAt(double d, float& local) const {
    if (path_.empty()) return nullptr;
    if (d < path_.front().start) {
        local = float(d - path_.front().start);
        return path_.front().segment.get();
    }
    for (size_t i = path_.size(); i-- > 0;) {
        const Piece& p = path_[i];
        if (d < p.start) continue;
        const TrackSegment* s = p.segment.get();
        if (!s) return nullptr;
        if (d < p.start + s->length() || i + 1 < path_.size()) {
            local = float(d - p.start);
            return s;
        }
        // Ahead of the leading wheel: on the branch open now, not yet chosen.
        double base = p.start;
        for (int guard = 0; guard < 16; ++guard) {
            if (d < base + s->length()) break;
            const TrackSegment* nxt = FirstOpen(s->next);
            if (!nxt) break;
            base += s->length();
            s = nxt;
        }
        local = float(d - base);
        return s;
    }
    return nullptr;
}

TrackPose RailTrain::poseAt(double d) const {
    float local = 0;
    const TrackSegment* s = segmentAt(d, local);
    return s ? s->PoseAt(local) : TrackPose{};
}

glm::vec3 RailTrain::forwardAt(double d) const {
    float local = 0;
    const TrackSegment* s = segmentAt(d, local);
    return s ? s->ForwardAt(local) : TrackPose{}.forward;
}

bool RailTrain::advancePath() {
    if (members_.empty() || lead_ < 0) return true;
    const double lead = position_ + members_[lead_].along;
    for (int guard = 0; guard < 64; ++guard) {
        const Piece& last = path_.back();
        TrackSegment* seg = last.segment.get();
        if (!seg) {
            Derail();
            return false;
        }
        if (lead < last.start + seg->length()) break;
        // The switch point: the branch open at this moment is the one taken.
        TrackSegment* nxt = FirstOpen(seg->next);
        if (!nxt) {
            Derail();
            return false;
        }
        path_.push_back(Piece{nxt, last.start + seg->length()});
    }
    const double rear = position_ + rearmost_;
    if (speed_ < 0) {
        for (int guard = 0; guard < 64 && rear < path_.front().start; ++guard) {
            TrackSegment* first = path_.front().segment.get();
            TrackSegment* prev = first ? FirstOpen(first->previous) : nullptr;
            if (!prev) {
                Derail();
                return false;
            }
            path_.insert(path_.begin(), Piece{prev, path_.front().start - prev->length()});
        }
    }
    while (path_.size() > 1 && path_[1].start <= rear) path_.erase(path_.begin());
    return true;
}

void RailTrain::StepRail(float dt, const glm::vec3& gravity) {
    if (!attached_) {
        TrackSegment* seg = startSegment.get();
        if (!seg) return;
        collectMembers();
        setOnTrack(seg, startDistance);
        return;
    }
    if (derailed_) return;

    double momentum = 0, inertia = 0;
    bool held = false;
    for (Member& m : members_) {
        Rigidbody* rb = m.rb.get();
        if (!rb) continue;
        const glm::vec3 forward = forwardAt(position_ + m.along);
        const float mass = std::max(rb->mass, 1e-6f);
        const glm::vec3 moments = m.inertiaPerMass * mass;
        const Rigidbody::VelocityChange dv = rb->PendingVelocityChange(dt, rb->useGravity ? gravity : glm::vec3(0.0f), moments);
        float u = rb->velocitySet_ ? glm::dot(rb->velocity_, forward) : speed_;
        u = (u + glm::dot(dv.linear, forward)) * Damping(rb->drag, dt);
        momentum += double(mass) * u;
        inertia += mass;
        if (m.wheel) {
            if (HasConstraint(rb->constraints, RigidbodyConstraints::FreezeRotationX)) held = true;
            const glm::vec3 axle = rb->transform()->rotation() * glm::vec3(1, 0, 0);
            float w = rb->angularVelocitySet_ ? glm::dot(rb->angularVelocity_, axle) : m.sign * speed_ / m.radius;
            w = (w + glm::dot(dv.angular, axle)) * Damping(rb->angularDrag, dt);
            const float limit = std::max(rb->maxAngularVelocity, 0.0f);
            w = std::clamp(w, -limit, limit);
            momentum += double(moments.x / m.radius) * m.sign * w;
            inertia += double(moments.x) / (double(m.radius) * m.radius);
        }
        rb->ClearPending();
        rb->velocitySet_ = rb->angularVelocitySet_ = false;
    }
    speed_ = held || inertia <= 0 ? 0.0f : float(momentum / inertia);
    position_ += double(speed_) * dt;
    if (!advancePath()) return;
    placeBodies(dt);
}

void RailTrain::placeBodies(float dt) {
    for (Member& m : members_) {
        Rigidbody* rb = m.rb.get();
        if (!rb) continue;
        const TrackPose p = poseAt(position_ + m.along);
        glm::quat rot = p.rotation * m.relative;
        glm::vec3 spinAxis(0.0f);
        if (m.wheel) {
            m.spin = std::fmod(m.spin + m.sign * speed_ / m.radius * dt, 6.28318531f);
            rot = rot * glm::angleAxis(m.spin, glm::vec3(1, 0, 0));
            spinAxis = rot * glm::vec3(1, 0, 0);
        }
        rb->transform()->SetPositionAndRotation(p.position + p.right * m.offset.x + p.up * m.offset.y, rot);
        rb->velocity_ = speed_ * p.forward;
        rb->angularVelocity_ = m.wheel ? (m.sign * speed_ / m.radius) * spinAxis : glm::vec3(0.0f);
    }
}

TrackSegment* RailTrain::leadSegment() const {
    if (!onRails() || path_.empty()) return nullptr;
    return path_.back().segment.get();
}

float RailTrain::leadDistance() const {
    if (!onRails() || path_.empty() || lead_ < 0) return 0;
    return float(position_ + members_[lead_].along - path_.back().start);
}

}  // namespace engine
