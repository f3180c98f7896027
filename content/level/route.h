#pragma once
// The line of a level as a track graph, and where things stand along it: the route from the
// start through each junction's chosen branch to the buffer stop, and each junction's siding.
#include <string>
#include <vector>

#include "content/level/level_data.h"
#include "content/level/mesh_kit.h"
#include "engine/physics/track.h"

namespace content {

class Route {
public:
    struct Span {
        engine::TrackSegment* segment = nullptr;
        float start = 0;  // distance of the segment's start along its chain
    };
    struct Junction {
        std::string name;
        float at = 0;  // the switch point, along the route
        bool defaultLeft = true;
        bool routeLeft = false;
        float triggerBefore = 40, indicatorBefore = 160, resetAfter = 80;
        engine::TrackSegment* leftFirst = nullptr;
        engine::TrackSegment* rightFirst = nullptr;
        std::vector<Span> siding;  // from the switch point along the branch the route leaves
        float sidingLength = 0;
    };
    // Where a line ends: a buffer stop with a barricade, `overrun` metres of track beyond it.
    struct End {
        engine::TrackPose pose;
        std::string junction;  // empty: the route's end
    };

    // Lays the graph under a new object "Track"; false with a reason for a line that cannot be
    // laid (a junction before any piece).
    bool Build(const LevelData& data, std::string& why);

    engine::TrackGraph* graph() const { return graph_; }
    // The route's length to its buffer stop.
    float length() const { return length_; }
    // The pose at a placement; past either end the line goes on straight.
    engine::TrackPose PoseAt(const Placement& p) const;
    engine::TrackPose PoseAt(float at) const { return PoseAt(Placement{at, {}}); }
    engine::TrackSegment* SegmentAt(const Placement& p, float* along = nullptr) const;
    // Whether a placement is on the line (within the route or its siding).
    bool Contains(const Placement& p) const;

    // The route's segments in order, each with the distance of its start.
    const std::vector<Span>& spans() const { return route_; }
    const std::vector<Junction>& junctions() const { return junctions_; }
    const Junction* FindJunction(const std::string& name) const;
    const std::vector<End>& ends() const { return ends_; }
    // Every segment of the graph sampled every `step` metres (scenery, ballast and rails).
    std::vector<std::vector<kit::LinePoint>> Lines(float step) const;

private:
    engine::TrackGraph* graph_ = nullptr;
    std::vector<Span> route_;
    float length_ = 0;
    std::vector<Junction> junctions_;
    std::vector<End> ends_;
    int counter_ = 0;

    engine::TrackSegment* lay(const TrackPiece& piece, const glm::vec3& from, const glm::vec3& direction);
    static engine::TrackPose poseOn(const std::vector<Span>& spans, float at);
};

}  // namespace content
