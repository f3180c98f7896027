#pragma once
// The track graph trains run on. Each segment is an object of its own under the graph's object
// and owns its rail collider (a MeshCollider strip along the centreline), so content switches a
// branch by enabling or disabling colliders under it, as junctions do.
//
// Geometry is in world space and fixed once built. Trains run from a segment's start (distance
// 0) toward its end; `next` lists where a train may go on from the end, `previous` where it
// came from.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

enum class TrackShape { Straight = 0, Arc = 1, Curve = 2 };

// A point of the centreline with the track's frame there (no banking: up is as vertical as the
// gradient allows).
struct TrackPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
    glm::vec3 right{1, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
};

class TrackSegment final : public Component {
    RR_COMPONENT(TrackSegment, Component)
public:
    TrackShape shape = TrackShape::Straight;
    glm::vec3 start{0.0f};
    glm::vec3 startDirection{0, 0, 1};
    glm::vec3 end{0, 0, 10};             // Straight and Curve
    glm::vec3 endDirection{0, 0, 1};     // Curve
    float radius = 10;                   // Arc, level, turning about the vertical
    float angle = 90;                    // Arc, degrees; positive turns right
    float railWidth = 2;                 // width of the rail collider strip
    std::vector<Handle<TrackSegment>> next;
    std::vector<Handle<TrackSegment>> previous;

    float length() const { return length_; }
    // Past either end the pose continues straight along the end's direction.
    TrackPose PoseAt(float distance) const;
    // PoseAt(distance).forward, without the rest of the frame.
    glm::vec3 ForwardAt(float distance) const;
    // A branch is open while any collider on it or below it is enabled and active.
    bool IsOpen() const;
    // Recomputes the centreline and the rail collider after the fields above were edited.
    void Rebuild();

private:
    float length_ = 0;
    std::vector<glm::vec3> samples_;  // Curve: centreline points, equally spaced in parameter
    std::vector<float> sampleDistance_;
    glm::vec3 curvePoint(float t) const;
    void pointAt(float distance, glm::vec3& position, glm::vec3& direction) const;
    struct ArcFrame {
        float key[8] = {};  // start, startDirection, radius, angle it was made from
        bool valid = false;
        float heading0 = 0, r = 0, k = 0;
        glm::vec3 centre{0.0f};
    };
    mutable ArcFrame arc_;  // not for use from several threads at once
    const ArcFrame& arcFrame() const;
    // A straight's direction, worked out again only when a field it comes from has changed.
    struct StraightFrame {
        float key[9] = {};  // start, end, startDirection it was made from
        bool valid = false;
        glm::vec3 direction{0.0f};
    };
    mutable StraightFrame straight_;  // as arc_
    const glm::vec3& straightDirection() const;
    // The frame of the last direction asked for (all of a pose but its position): a straight
    // segment asks for the same one every time.
    struct DirectionFrame {
        float key[3] = {};  // the direction it was made from, bit for bit
        bool valid = false;
        TrackPose frame;
    };
    mutable DirectionFrame frame_;  // as arc_
    const TrackPose& frameFor(const glm::vec3& direction) const;
    glm::vec3 curveTangent(float t) const;
};

class TrackGraph final : public Component {
    RR_COMPONENT(TrackGraph, Component)
public:
    TrackSegment* AddStraight(const std::string& name, const glm::vec3& from, const glm::vec3& to);
    TrackSegment* AddArc(const std::string& name, const glm::vec3& from, const glm::vec3& direction,
                         float radius, float degrees);
    // A smooth cubic curve leaving `from` along fromDirection and reaching `to` along toDirection.
    TrackSegment* AddCurve(const std::string& name, const glm::vec3& from, const glm::vec3& fromDirection,
                           const glm::vec3& to, const glm::vec3& toDirection);
    // The end of `from` leads on to the start of `to`; a segment with several `next` is a junction.
    static void Connect(TrackSegment* from, TrackSegment* to);

    std::vector<TrackSegment*> segments() const;
    TrackSegment* Find(const std::string& name) const;

private:
    TrackSegment* add(const std::string& name);
};

}  // namespace engine
