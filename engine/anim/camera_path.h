#pragma once
// Camera shots prepared in content: the object moves along a smooth path through the points over
// `duration` seconds of game time, at an even speed.
//
// Orientation: when no point says where to face, the object faces along the path. Otherwise each
// point faces its `rotation`, else its `lookAt` target, else along the path there, and the object
// turns smoothly from point to point.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/path_curve.h"
#include "engine/core/mono_behaviour.h"

namespace engine {

struct CameraPathPoint {
    glm::vec3 position{0.0f};
    std::optional<glm::quat> rotation{};  // world rotation at this point
    std::optional<glm::vec3> lookAt{};    // world point to face from here
    bool operator==(const CameraPathPoint&) const = default;
};

// Content writes a point as {"position": [x,y,z]} plus, optionally, "euler": [degrees] or
// "rotation": [x,y,z,w], and "lookAt": [x,y,z]. Read back, a rotation is always a quaternion.
template <>
struct FieldTraits<CameraPathPoint> {
    static nlohmann::json ToJson(const CameraPathPoint& p);
    static bool FromJson(const nlohmann::json& j, CameraPathPoint& out);
    static const FieldCodec& Codec();
};

class CameraPathAnimator : public MonoBehaviour {
    RR_COMPONENT(CameraPathAnimator, MonoBehaviour)
public:
    std::vector<CameraPathPoint> points;
    float duration = 5;
    float currentTime = 0;
    bool isPlaying = false;
    bool playOnStart = false;

    // Run once each time playing reaches the end: the callbacks in order, then the message.
    std::vector<std::function<void()>> onEnd;
    Handle<GameObject> endMessageTarget;
    std::string endMessage;

    // From the current time; at the end already, the end is reached (and reported) again at once.
    void Play();
    void Pause();
    // Halts and rewinds to the start of the path, placing the object there.
    void Stop();
    // Clamped to [0, duration]; places the object at once and keeps playing if it was.
    void Seek(float seconds);

    void Start() override;
    void Update() override;

private:
    std::vector<CameraPathPoint> builtFrom_;  // `points` when the curve was last built
    PathCurve curve_;
    std::vector<glm::quat> facing_;  // per point; empty when every point faces along the path

    PathCurve::Place pointPlace(size_t index) const;
    void rebuildIfChanged();
    void place();
    void reachEnd();
};

}  // namespace engine
