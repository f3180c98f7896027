#pragma once
// The sun: placed on the dome from the day of the year, the place and the hour its manager holds,
// turned to shine on the scene, and coloured by the air it shines through (the light's colour and
// the scene's fog follow it).
#include <glm/glm.hpp>

#include "engine/core/mono_behaviour.h"

namespace game {

class skydomeScript2;

class Sun : public engine::MonoBehaviour {
    RR_COMPONENT(Sun, engine::MonoBehaviour)
public:
    Sun() = default;
    // Out of line: copying the handle to the manager needs the manager's full type.
    Sun(const Sun& other);

    engine::Handle<engine::GameObject> mainManager;
    engine::Handle<skydomeScript2> skydomeScript;  // taken from mainManager when the component starts
    glm::vec3 m_vColor{0.0f};
    glm::vec3 sunDirection{0.0f};   // (distance, azimuth, altitude)
    glm::vec3 sunDirection2{0.0f};  // unit, towards the sun
    float SolarAzimuth = 0;
    float solarAltitude = 0;
    glm::vec3 sunPosition{0.0f};
    float domeRadius = 0;
    float m_fTheta = 0;
    float m_fPhi = 0;

    void Start() override;
    void Update() override;

private:
    bool missingLogged_ = false;
    // What the last placement was worked out from, and what it gave: the day, the place and the
    // hour rarely change during a level, so the same inputs (bit for bit) take the same answer.
    struct Placed {
        bool valid = false;
        float hour = 0, julianDate = 0, longitude = 0, meridian = 0, latitude = 0, turbidity = 0;
        float theta = 0;
        float solarAltitude = 0, phi = 0, solarAzimuth = 0;
        bool coloured = false;  // colour worked out for theta and turbidity
        glm::vec3 colour{0.0f};
    };
    Placed placed_;
    void placeFor(float hour);
    void colour();
};

}  // namespace game
