#pragma once
// The driver behind the autopilot: one per open level. After each frame it looks at what a
// player sees and decides what the finger does next; every action is pointer input on a HUD
// widget or on a cab control, injected for the next frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace app::autopilot {

class Driver {
public:
    explicit Driver(std::uint32_t seed);
    // Called after every frame while the autopilot is on.
    void Tick();
    // Lifts the finger if it is down (the autopilot is being switched off).
    void Release();

    // What the driver is doing, for logs and tests.
    const std::string& activity() const { return activity_; }

private:
    enum class Use { None, Tap, Slider, Brake, CabBrake, Lever, Points, CabPoints, Horn };
    struct Finger {
        bool down = false;
        Use use = Use::None;
        glm::vec2 at{0.0f};
        glm::vec2 origin{0.0f};
        double since = 0;  // real seconds
    };

    // A stretch of the route, from a trigger box projected on it.
    struct Span {
        float start = 0, end = 0;
        engine::Handle<engine::GameObject> object;
        int limit = 0;      // speed signs
        bool left = false;  // junctions
        bool done = false;
    };

    // ---- what the driver knows of the route, learnt when a level's train first runs ----
    bool learn();
    float along(const glm::vec3& world, int& hint, float& lateral) const;
    bool spanOf(engine::GameObject* go, Span& out) const;
    float frontDistance(const glm::vec3& front);

    // ---- the finger ----
    void press(glm::vec2 p, Use use, double now);
    void moveTo(glm::vec2 p);
    void lift();
    bool tapObject(engine::GameObject* go, double now);
    bool widgetPoint(engine::GameObject* go, glm::vec2& out) const;
    // The active object of that name below `root` (looked up once, then remembered).
    engine::GameObject* named(engine::GameObject* root, const std::string& name);
    bool cabPoint(const std::string& control, glm::vec2& out);

    // ---- decisions ----
    bool handlePopUps(double now);
    void drive(double now);
    // Also says whether the speed wanted is a red signal's stopping curve.
    float targetSpeed(float front, float factor, bool& holdStill, bool& redAhead);
    // The throttle at which the train runs steadily at `speed` metres per second.
    float steadyThrottle(float speed) const;
    void throttleTo(float accel, bool cab, double now);
    void brake(bool cab, double now);

    std::uint32_t seed_;
    float margin_;    // display units kept under a limit
    float reaction_;  // real seconds before answering a pop-up or a button
    std::string activity_ = "idle";
    Finger finger_;

    int sceneHandle_ = -1;
    bool learned_ = false;
    std::vector<glm::vec3> route_;  // every 2 m from the train's start along its route
    int frontIndex_ = 0;
    std::vector<Span> stops_, signals_, signs_, horns_, junctions_, stationZones_;
    // Pop-ups and their buttons, found once per level.
    std::vector<engine::Handle<engine::GameObject>> popUps_;
    std::unordered_map<std::string, engine::Handle<engine::GameObject>> names_;
    std::uint64_t seenId_ = 0;  // the pop-up or button now being answered
    double seenAt_ = 0;
    double lastThrottle_ = -1;
    float trim_ = 0;         // learnt correction to the throttle the drag balance predicts
    float driveForce_ = 0;   // full-throttle wheel force of the train (N), from its wheels
    float dragMass_ = 0;     // mass of its throttle-dragged wheels (kg)
};

}  // namespace app::autopilot
