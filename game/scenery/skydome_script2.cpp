#include "game/scenery/skydome_script2.h"

#include <string>

#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "game/scenery/atmosphere.h"
#include "game/scenery/number_format.h"
#include "game/scenery/sun.h"

namespace game {

using engine::GUILayout;

RR_REGISTER(skydomeScript2) {
    r.Field("sunLight", &skydomeScript2::sunLight);
    r.Field("SkyDome", &skydomeScript2::SkyDome);
    r.Field("cam", &skydomeScript2::cam);
    r.Field("sunlightScript", &skydomeScript2::sunlightScript);
    r.Field("debug", &skydomeScript2::debug);
    r.Field("JULIANDATE", &skydomeScript2::JULIANDATE);
    r.Field("LONGITUDE", &skydomeScript2::LONGITUDE);
    r.Field("LATITUDE", &skydomeScript2::LATITUDE);
    r.Field("MERIDIAN", &skydomeScript2::MERIDIAN);
    r.Field("TIME", &skydomeScript2::TIME);
    r.Field("m_fTurbidity", &skydomeScript2::m_fTurbidity);
    r.Field("cloudSpeed1", &skydomeScript2::cloudSpeed1);
    r.Field("cloudSpeed2", &skydomeScript2::cloudSpeed2);
    r.Field("cloudHeight1", &skydomeScript2::cloudHeight1);
    r.Field("cloudHeight2", &skydomeScript2::cloudHeight2);
    r.Field("cloudTint", &skydomeScript2::cloudTint);
    r.Field("vSunColourIntensity", &skydomeScript2::vSunColourIntensity);
    r.Field("vBetaRayleigh", &skydomeScript2::vBetaRayleigh);
    r.Field("vBetaMie", &skydomeScript2::vBetaMie);
    r.Field("m_vBetaRayTheta", &skydomeScript2::m_vBetaRayTheta);
    r.Field("m_vBetaMieTheta", &skydomeScript2::m_vBetaMieTheta);
    r.Field("m_fRayFactor", &skydomeScript2::m_fRayFactor);
    r.Field("m_fMieFactor", &skydomeScript2::m_fMieFactor);
    r.Field("m_fDirectionalityFactor", &skydomeScript2::m_fDirectionalityFactor);
    r.Field("m_fSunColorIntensity", &skydomeScript2::m_fSunColorIntensity);
}

namespace {

// The sky material's parameter names, made once: they are written every frame.
namespace param {
const std::string k_vBetaRayleigh = "vBetaRayleigh";
const std::string k_BetaRayTheta = "BetaRayTheta";
const std::string k_vBetaMie = "vBetaMie";
const std::string k_BetaMieTheta = "BetaMieTheta";
const std::string k_g_vEyePt = "g_vEyePt";
const std::string k_LightDir = "LightDir";
const std::string k_g_vSunColor = "g_vSunColor";
const std::string k_DirectionalityFactor = "DirectionalityFactor";
const std::string k_SunColorIntensity = "SunColorIntensity";
const std::string k_tint = "tint";
const std::string k_cloudSpeed1 = "cloudSpeed1";
const std::string k_cloudSpeed2 = "cloudSpeed2";
const std::string k_plane_height1 = "plane_height1";
const std::string k_plane_height2 = "plane_height2";
}  // namespace param

}  // namespace

skydomeScript2::skydomeScript2(const skydomeScript2& other) = default;

void skydomeScript2::Start() {
    if (sunLight) sunlightScript = sunLight->GetComponent<Sun>();
}

void skydomeScript2::Update() {
    const atmosphere::Rayleigh ray = atmosphere::RayleighFor(m_fRayFactor);
    m_vBetaRayTheta = ray.angular;
    vBetaRayleigh = glm::vec4(ray.total, vBetaRayleigh.w);

    const atmosphere::Mie mie = atmosphere::MieFor(m_fMieFactor, m_fTurbidity);
    m_vBetaMieTheta = mie.angular;
    vBetaMie = glm::vec4(mie.total, vBetaMie.w) * mie.totalScale;

    if (engine::Input::GetKeyDown("Tab")) debug = !debug;
}

// After every Update, so the material sees where the sun stands in this frame whichever of the
// two components ran first.
void skydomeScript2::LateUpdate() { pushToMaterial(); }

void skydomeScript2::pushToMaterial() {
    engine::Renderer* renderer = SkyDome ? SkyDome->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) {
        if (!missingLogged_)
            engine::Debug::LogError("skydomeScript2: SkyDome has no renderer to take the sky parameters");
        missingLogged_ = true;
        return;
    }
    engine::Material& m = renderer->ownMaterial();
    m.SetVector(param::k_vBetaRayleigh, vBetaRayleigh);
    m.SetVector(param::k_BetaRayTheta, glm::vec4(m_vBetaRayTheta, 0));
    m.SetVector(param::k_vBetaMie, vBetaMie);
    m.SetVector(param::k_BetaMieTheta, glm::vec4(m_vBetaMieTheta, 0));
    if (cam) m.SetVector(param::k_g_vEyePt, glm::vec4(cam->transform()->position(), 0));
    if (sunLight) m.SetVector(param::k_LightDir, glm::vec4(-sunLight->transform()->forward(), 0));
    if (sunlightScript) m.SetVector(param::k_g_vSunColor, glm::vec4(sunlightScript->m_vColor, 0));
    m.SetFloat(param::k_DirectionalityFactor, m_fDirectionalityFactor);
    m.SetFloat(param::k_SunColorIntensity, m_fSunColorIntensity);
    m.SetFloat(param::k_tint, cloudTint);
    m.SetFloat(param::k_cloudSpeed1, cloudSpeed1);
    m.SetFloat(param::k_cloudSpeed2, cloudSpeed2);
    m.SetFloat(param::k_plane_height1, cloudHeight1);
    m.SetFloat(param::k_plane_height2, cloudHeight2);
}

void skydomeScript2::OnGUI() {
    if (!debug) return;
    struct Row {
        const char* label;
        float skydomeScript2::*value;
        float min, max;
    };
    static const Row rows[] = {
        {"Time : ", &skydomeScript2::TIME, 0, 23},
        {"SunColorIntensity : ", &skydomeScript2::m_fSunColorIntensity, 0, 2},
        {"DirectionalityFactor : ", &skydomeScript2::m_fDirectionalityFactor, 0, 1},
        {"Rayleigh multiplier : ", &skydomeScript2::m_fRayFactor, 0, 10000},
        {"Mie multiplier : ", &skydomeScript2::m_fMieFactor, 0, 5},
        {"cloudTint : ", &skydomeScript2::cloudTint, 0, 2},
        {"cloudSpeed1 : ", &skydomeScript2::cloudSpeed1, 0, 6},
        {"cloudSpeed2 : ", &skydomeScript2::cloudSpeed2, 0, 6},
        {"cloudHeight1 : ", &skydomeScript2::cloudHeight1, 10, 20},
        {"cloudHeight2 : ", &skydomeScript2::cloudHeight2, 10, 20},
    };
    GUILayout::BeginArea({0, 10, 600, 400});
    for (const Row& row : rows) {
        float& v = this->*row.value;
        GUILayout::BeginHorizontal();
        GUILayout::Label(row.label + FormatGeneral(v), 200);
        v = GUILayout::HorizontalSlider(v, row.min, row.max);
        GUILayout::EndHorizontal();
    }
    GUILayout::EndArea();
}

}  // namespace game
