#include "game/scenery/sun.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/log.h"
#include "engine/render/components.h"
#include "game/scenery/atmosphere.h"
#include "game/scenery/skydome_script2.h"

namespace game {

RR_REGISTER(Sun) {
    r.Field("mainManager", &Sun::mainManager);
    r.Field("skydomeScript", &Sun::skydomeScript);
    r.Field("m_vColor", &Sun::m_vColor);
    r.Field("sunDirection", &Sun::sunDirection);
    r.Field("sunDirection2", &Sun::sunDirection2);
    r.Field("SolarAzimuth", &Sun::SolarAzimuth);
    r.Field("solarAltitude", &Sun::solarAltitude);
    r.Field("sunPosition", &Sun::sunPosition);
    r.Field("domeRadius", &Sun::domeRadius);
    r.Field("m_fTheta", &Sun::m_fTheta);
    r.Field("m_fPhi", &Sun::m_fPhi);
}

Sun::Sun(const Sun& other) = default;

void Sun::Start() {
    if (mainManager) skydomeScript = mainManager->GetComponent<skydomeScript2>();
}

void Sun::Update() {
    if (!skydomeScript) {
        if (!missingLogged_) engine::Debug::LogError("Sun: mainManager carries no skydomeScript2");
        missingLogged_ = true;
        return;
    }
    skydomeScript->LATITUDE = std::clamp(skydomeScript->LATITUDE, -90.0f, 90.0f);
    placeFor(skydomeScript->TIME);
}

namespace {
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void Sun::placeFor(float hour) {
    const skydomeScript2& dome = *skydomeScript;
    Placed& c = placed_;
    if (!c.valid || !same(c.hour, hour) || !same(c.julianDate, dome.JULIANDATE) || !same(c.longitude, dome.LONGITUDE) ||
        !same(c.meridian, dome.MERIDIAN) || !same(c.latitude, dome.LATITUDE)) {
        const atmosphere::SolarPosition p =
            atmosphere::PlaceSun(hour, dome.JULIANDATE, dome.LONGITUDE, dome.MERIDIAN, dome.LATITUDE);
        c = Placed{};
        c.hour = hour;
        c.julianDate = dome.JULIANDATE;
        c.longitude = dome.LONGITUDE;
        c.meridian = dome.MERIDIAN;
        c.latitude = dome.LATITUDE;
        c.solarAltitude = p.solarAltitude;
        c.theta = p.theta;
        c.phi = p.phi;
        c.solarAzimuth = p.solarAzimuth;
        c.valid = true;
    }
    solarAltitude = c.solarAltitude;
    m_fTheta = c.theta;
    m_fPhi = c.phi;
    SolarAzimuth = c.solarAzimuth;

    const float twoPi = 2 * std::numbers::pi_v<float>;
    sunDirection = glm::vec3(domeRadius, twoPi - SolarAzimuth, solarAltitude);
    const float r = sunDirection.x, az = sunDirection.y, alt = sunDirection.z;
    sunPosition = glm::vec3(r * std::cos(alt) * std::cos(az), r * std::sin(alt), r * std::cos(alt) * std::sin(az));

    const float psi = twoPi - SolarAzimuth;
    sunDirection2 = glm::normalize(
        glm::vec3(std::sin(m_fTheta) * std::cos(psi), std::cos(m_fTheta), std::sin(m_fTheta) * std::sin(psi)));
    // Moved before it turns, so it aims from where it now stands rather than from last frame's place.
    transform()->SetPosition(sunPosition);
    transform()->LookAt(sunDirection2);
    colour();
}

void Sun::colour() {
    // The colour follows the angle (kept with the placement above) and the air's turbidity.
    Placed& p = placed_;
    const float turbidity = skydomeScript->m_fTurbidity;
    if (!p.coloured || !same(p.turbidity, turbidity)) {
        p.colour = atmosphere::SunColour(m_fTheta, turbidity);
        p.turbidity = turbidity;
        p.coloured = true;
    }
    m_vColor = p.colour;
    const glm::vec4 c(m_vColor, 1.0f);
    engine::RenderSettings::fogColor = c;
    if (auto* light = GetComponent<engine::Light>()) light->color = c;
}

}  // namespace game
