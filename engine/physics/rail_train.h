#pragma once
// A train held on the track: a rigid assembly of bodies (engine body, wheels, cars) with one
// degree of freedom, its distance along the track. Serious train simulators integrate train
// motion this way; here the assembly moves as its bodies would if they were dynamic bodies
// joined together and rolling on the rails without slip.
//
// Each fixed step, every body's velocity along the track gets the step's forces and gravity
// and then its own drag (as rigidbody.h states it); every wheel's spin about its axle (its
// local X) gets its torque and then its angular drag and maxAngularVelocity. The rolling
// constraint then takes the assembly's generalised momentum, which the solver of the engine
// the logic was written for would conserve:
//     v = (sum m_i u_i + sum (I_j / r_j) w_j) / (sum m_i + sum I_j / r_j^2)
// with u_i the body's damped velocity along the track, w_j the wheel's damped spin, I_j its
// moment about the axle and r_j its rolling radius. A wheel whose rotation about X is frozen
// cannot turn, which holds the whole train still.
//
// Wheels are the bodies with a SphereCollider or CapsuleCollider on their own object; its
// radius is the rolling radius. The leading wheel is the frontmost one: when it reaches the end
// of a segment the train goes on to the first `next` segment that is open (TrackSegment::IsOpen)
// at that moment. With none open the train derails: its bodies become dynamic with their
// current velocities. Bodies stay kinematic in Bullet while on the rails, so triggers, contacts
// and ray casts see them; they never touch each other or the rail colliders they run on.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/track.h"

namespace engine {

class Rigidbody;

class RailTrain final : public Behaviour {
    RR_COMPONENT(RailTrain, Behaviour)
public:
    RailTrain() = default;
    // A copy starts unattached, from the copied start fields.
    RailTrain(const RailTrain& other);

    // Where the train's own object stands when it is first put on the track (at the first
    // physics step after it is enabled). Its bodies keep their places relative to it.
    Handle<TrackSegment> startSegment;
    float startDistance = 0;
    // The assembly; every Rigidbody below this object when left empty.
    std::vector<Handle<Rigidbody>> bodies;

    float speed() const { return speed_; }  // along the track, forward positive
    bool onRails() const { return attached_ && !derailed_; }
    bool derailed() const { return derailed_; }
    // The segment under the leading wheel and the distance along it.
    TrackSegment* leadSegment() const;
    float leadDistance() const;

    // Moves the train to `distance` along `segment`, standing still.
    void Place(TrackSegment* segment, float distance);
    // Leaves the rails now: the bodies go on as dynamic bodies.
    void Derail();

    void OnEnable() override;
    void OnDisable() override;

    // Called by the physics world once per step, before contacts are detected.
    void StepRail(float dt, const glm::vec3& gravity);

private:
    struct Member {
        Handle<Rigidbody> rb;
        float along = 0;           // distance ahead of the train's origin
        glm::vec2 offset{0.0f};    // right and up of the centreline
        glm::quat relative{1, 0, 0, 0};  // rotation in the track's frame, before wheel spin
        bool wheel = false;
        float radius = 0;
        float sign = 1;            // +1 when the axle points to the track's right
        float spin = 0;            // radians turned about the axle
        glm::vec3 inertiaPerMass{1.0f};
    };
    struct Piece {
        Handle<TrackSegment> segment;
        double start = 0;  // path distance of the segment's start
    };

    std::vector<Member> members_;
    std::vector<Piece> path_;
    double position_ = 0;  // path distance of the train's origin
    float speed_ = 0;
    int lead_ = 0;
    float rearmost_ = 0;
    bool attached_ = false;
    bool derailed_ = false;
    bool membersKnown_ = false;

    void collectMembers();
    void setOnTrack(TrackSegment* segment, float distance);
    void claimBodies(bool claim);
    bool advancePath();
    TrackPose poseAt(double pathDistance) const;
    glm::vec3 forwardAt(double pathDistance) const;  // poseAt(pathDistance).forward
    // The segment under a path distance and the distance along it.
    const TrackSegment* segmentAt(double pathDistance, float& local) const;
    void placeBodies(float dt);
};

}  // namespace engine
