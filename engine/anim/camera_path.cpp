#include "engine/anim/camera_path.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {

const FieldCodec& FieldTraits<CameraPathPoint>::Codec() { return CodecOfConversions<CameraPathPoint>(); }

nlohmann::json FieldTraits<CameraPathPoint>::ToJson(const CameraPathPoint& p) {
    nlohmann::json j = {{"position", FieldToJson(p.position)}};
    if (p.rotation) j["rotation"] = FieldToJson(*p.rotation);
    if (p.lookAt) j["lookAt"] = FieldToJson(*p.lookAt);
    return j;
}

bool FieldTraits<CameraPathPoint>::FromJson(const nlohmann::json& j, CameraPathPoint& out) {
    if (!j.is_object() || !j.contains("position")) return false;
    CameraPathPoint p;
    if (!FieldFromJson(j["position"], p.position)) return false;
    if (j.contains("euler")) {
        glm::vec3 euler;
        if (!FieldFromJson(j["euler"], euler)) return false;
        p.rotation = QuaternionEuler(euler);
    } else if (j.contains("rotation")) {
        glm::quat q;
        if (!FieldFromJson(j["rotation"], q)) return false;
        p.rotation = glm::normalize(q);
    }
    if (j.contains("lookAt")) {
        glm::vec3 target;
        if (!FieldFromJson(j["lookAt"], target)) return false;
        p.lookAt = target;
    }
    out = p;
    return true;
}

void CameraPathAnimator::Play() {
    isPlaying = true;
    currentTime = std::clamp(currentTime, 0.0f, std::max(duration, 0.0f));
    place();
}

void CameraPathAnimator::Pause() { isPlaying = false; }

void CameraPathAnimator::Stop() {
    isPlaying = false;
    currentTime = 0;
    place();
}

void CameraPathAnimator::Seek(float seconds) {
    currentTime = std::clamp(seconds, 0.0f, std::max(duration, 0.0f));
    place();
}

void CameraPathAnimator::Start() {
    if (playOnStart) Play();
}

void CameraPathAnimator::Update() {
    if (!isPlaying) return;
    currentTime += Time::deltaTime();
    if (currentTime >= duration) {
        currentTime = std::max(duration, 0.0f);
        place();
        reachEnd();
        return;
    }
    place();
}

PathCurve::Place CameraPathAnimator::pointPlace(size_t i) const {
    const size_t last = points.size() - 1;
    if (last == 0) return {};
    return i < last ? PathCurve::Place{int(i), 0.0f} : PathCurve::Place{int(last) - 1, 1.0f};
}

void CameraPathAnimator::rebuildIfChanged() {
    // Content may rewrite the points at any time; building the curve is only worth redoing then.
    if (points == builtFrom_) return;
    builtFrom_ = points;
    std::vector<glm::vec3> positions;
    positions.reserve(points.size());
    for (const auto& p : points) positions.push_back(p.position);
    curve_ = PathCurve(std::move(positions));

    facing_.clear();
    const bool anyFacing =
        std::any_of(points.begin(), points.end(), [](const CameraPathPoint& p) { return p.rotation || p.lookAt; });
    if (!anyFacing) return;
    for (size_t i = 0; i < points.size(); ++i) {
        const CameraPathPoint& p = points[i];
        if (p.rotation) facing_.push_back(*p.rotation);
        else if (p.lookAt) facing_.push_back(FacingRotation(*p.lookAt - p.position));
        else facing_.push_back(FacingRotation(curve_.TangentAt(pointPlace(i))));
    }
}

void CameraPathAnimator::place() {
    if (points.empty()) return;
    rebuildIfChanged();
    const float share = duration > 0 ? currentTime / duration : 1.0f;
    const PathCurve::Place at = curve_.Locate(share);
    Transform* t = transform();
    t->SetPosition(curve_.PositionAt(at));
    if (facing_.empty()) {
        const glm::vec3 along = curve_.TangentAt(at);
        if (glm::length(along) > 1e-6f) t->SetRotation(FacingRotation(along));
        return;
    }
    const size_t from = size_t(at.segment);
    const size_t to = std::min(from + 1, facing_.size() - 1);
    if (at.t <= 0.0f) t->SetRotation(facing_[from]);
    else if (at.t >= 1.0f) t->SetRotation(facing_[to]);
    else t->SetRotation(glm::slerp(facing_[from], facing_[to], at.t));
}

void CameraPathAnimator::reachEnd() {
    isPlaying = false;
    // A copy: a callback may add or clear end callbacks.
    const auto callbacks = onEnd;
    for (const auto& fn : callbacks)
        if (fn) fn();
    if (!endMessage.empty()) {
        if (GameObject* target = endMessageTarget.get()) target->SendMessage(endMessage);
    }
}

RR_REGISTER(CameraPathAnimator) {
    r.Field("points", &CameraPathAnimator::points);
    r.Field("duration", &CameraPathAnimator::duration);
    r.Field("currentTime", &CameraPathAnimator::currentTime);
    r.Field("isPlaying", &CameraPathAnimator::isPlaying);
    r.Field("playOnStart", &CameraPathAnimator::playOnStart);
    r.Field("endMessageTarget", &CameraPathAnimator::endMessageTarget);
    r.Field("endMessage", &CameraPathAnimator::endMessage);
    r.Op("Play", &CameraPathAnimator::Play);
    r.Op("Pause", &CameraPathAnimator::Pause);
    r.Op("Stop", &CameraPathAnimator::Stop);
    r.Op("Seek", &CameraPathAnimator::Seek);
}

}  // namespace engine
