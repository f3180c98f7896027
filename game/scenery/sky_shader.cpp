#include "game/scenery/sky_shader.h"

#include "engine/render/backend.h"

#include <string>

namespace game {

namespace {

const char* const kCommon = R"(uniform float u_time;
uniform vec4 vBetaRayleigh;
uniform vec4 BetaRayTheta;
uniform vec4 vBetaMie;
uniform vec4 BetaMieTheta;
uniform vec4 g_vEyePt;
uniform vec4 LightDir;
uniform vec4 g_vSunColor;
uniform float DirectionalityFactor;
uniform float SunColorIntensity;
uniform float tint;
uniform float cloudSpeed1;
uniform float cloudSpeed2;
uniform float plane_height1;
uniform float plane_height2;

// Path length through the air looking straight up, in the units the coefficients are per.
const float kZenithPath = 35.0;
const float kSunBrightness = 10.0;
const float kMaxSunAirMass = 40.0;
const float kSunSlantShare = 0.6;
const float kMaxAirMass = 10.0;
const float kExposure = 1.0;
// The haze's share of the scattered light: a glow around the sun rather than a white veil.
const float kMieWeight = 0.06;
const vec3 kNightGlow = vec3(0.006, 0.009, 0.02);

)";

const char* const kNoise = R"(float hash(vec2 p) {
    uvec2 q = uvec2(ivec2(floor(p)));
    uint h = (q.x * 1597334673u) ^ (q.y * 3812015801u);
    h = (h ^ (h >> 16)) * 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return float(h) * (1.0 / 4294967295.0);
}

float valueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = hash(i);
    float b = hash(i + vec2(1.0, 0.0));
    float c = hash(i + vec2(0.0, 1.0));
    float d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float fbm(vec2 p) {
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 6; ++i) {
        sum += amp * valueNoise(p);
        p = turn * p * 2.03 + vec2(17.1, 5.3);
        amp *= 0.5;
    }
    return sum / 0.984375;
}

)";

const char* const kLight = R"(// Relative optical path of a view ray at height h = sine of its elevation; grows steeply but
// stays finite at the horizon.
float airMass(float h) {
    float zenithDeg = degrees(acos(clamp(h, 0.0, 1.0)));
    return 1.0 / (h + 0.15 * pow(max(93.885 - zenithDeg, 0.01), -1.253));
}

float miePhase(float c) {
    float g = clamp(DirectionalityFactor, -0.99, 0.99);
    return (1.0 - g * g) / pow(max(1.0 + g * g - 2.0 * g * c, 1e-4), 1.5);
}

vec3 inscatter(vec3 dir, vec3 toSun) {
    // Capped, so the horizon stays a pale blue instead of burning out to white.
    float s = kZenithPath * min(airMass(max(dir.y, 0.0)), kMaxAirMass);
    vec3 betaTotal = max(vBetaRayleigh.xyz + vBetaMie.xyz, vec3(1e-9));
    vec3 extinction = exp(-betaTotal * s);
    float c = dot(dir, toSun);
    vec3 angular = BetaRayTheta.xyz * (1.0 + c * c) + BetaMieTheta.xyz * (kMieWeight * miePhase(c));
    return angular / betaTotal * (1.0 - extinction);
}

// The sun's colour comes from an air mass that stays small down to the horizon; the light the air
// is lit by has crossed the full slant of the atmosphere, so a low sun gives a warm sky. Relative
// to a sun overhead, and brightened back a little so dusk is not murky.
vec3 sunlightThroughAir(vec3 toSun) {
    vec3 beta = max(vBetaRayleigh.xyz + vBetaMie.xyz, vec3(1e-9));
    float slant = min(airMass(max(toSun.y, 0.0)), kMaxSunAirMass) - 1.0;
    vec3 t = exp(-beta * (kZenithPath * kSunSlantShare * slant));
    return t / sqrt(max(max(t.r, max(t.g, t.b)), 0.05));
}

)";

const char* const kClouds = R"(// One cloud layer on a plane `height` above the eye; x: cover 0..1, y: shade 0..1.
vec2 cloudLayer(vec3 dir, float height, float speed, vec2 wind, float scale, float seed, float cover) {
    // Thin towards the horizon, where the plane is seen edge on.
    float fade = smoothstep(0.02, 0.3, dir.y);
    // Where there is no cloud its shade is never seen: the noise is left out there (the sky
    // shader's cost is mostly noise).
    if (fade <= 0.0) return vec2(0.0);
    vec2 p = dir.xz / dir.y * height + g_vEyePt.xz * 0.05;
    p = p * scale + wind * (u_time * speed * 0.06) + vec2(seed, -seed);
    float n = fbm(p);
    float density = smoothstep(cover, cover + 0.28, n) * fade;
    if (density <= 0.0) return vec2(0.0);
    float shade = smoothstep(cover, cover + 0.5, fbm(p + vec2(0.35, 0.2)));
    return vec2(density, shade);
}

)";

std::string vertexSource() {
    // What depends only on the sun and the air is the same for every pixel: worked out once a
    // vertex and handed on unchanged (flat).
    return std::string(R"(#version 300 es
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_position;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_dir;
flat out vec3 v_toSun;
flat out vec3 v_sunLight;
flat out vec3 v_lit;
)") + kCommon + kLight + R"(
void main() {
    // The dome is drawn around the eye on the far plane, wherever its object stands: the sky is
    // never nearer than the scene, never cut off by the far plane, and drawn only where nothing
    // nearer stands.
    v_dir = a_position;
    vec4 clip = u_projection * vec4(mat3(u_view) * normalize(a_position), 0.0);
    gl_Position = clip.xyww;
    vec3 toSun = normalize(LightDir.xyz + vec3(0.0, 1e-6, 0.0));
    vec3 sunLight = g_vSunColor.rgb * sunlightThroughAir(toSun) * SunColorIntensity * kSunBrightness;
    vec3 ambient = inscatter(vec3(0.0, 1.0, 0.0), toSun) * sunLight + kNightGlow;
    v_toSun = toSun;
    v_sunLight = sunLight;
    v_lit = sunLight * 0.11 * (0.6 + 0.4 * max(toSun.y, 0.0)) + ambient * 0.9;
}
)";
}

std::string fragmentSource() {
    return std::string(R"(#version 300 es
precision highp float;
precision highp int;
in vec3 v_dir;
flat in vec3 v_toSun;
flat in vec3 v_sunLight;
flat in vec3 v_lit;
out vec4 fragColor;
)") + kCommon + kNoise + kLight + kClouds + R"(
void main() {
    vec3 dir = normalize(v_dir);
    vec3 toSun = v_toSun;
    vec3 sunLight = v_sunLight;

    vec3 sky = inscatter(dir, toSun) * sunLight + kNightGlow;

    // Below the horizon the dome darkens into the haze the ground meets.
    sky *= mix(1.0, 0.55, smoothstep(0.0, -0.2, dir.y));

    float c = dot(dir, toSun);
    float disk = smoothstep(cos(radians(1.6)), cos(radians(1.2)), c);
    float glow = pow(max(c, 0.0), 400.0) * 0.6;

    vec3 lit = v_lit;
    float silver = pow(max(c, 0.0), 8.0) * 0.6;

    vec2 high = cloudLayer(dir, plane_height2, cloudSpeed2, vec2(0.8, 0.6), 0.22, 31.7, 0.56);
    vec3 highColour = mix(lit * 0.8, lit * 1.05, high.y) * tint + sunLight * 0.05 * silver;
    sky = mix(sky, highColour, high.x * 0.55);

    vec2 low = cloudLayer(dir, plane_height1, cloudSpeed1, vec2(1.0, 0.25), 0.11, 0.0, 0.5);
    vec3 lowColour = mix(lit * 0.55, lit * 1.1, low.y) * tint + sunLight * 0.08 * silver;
    float sunCover = max(low.x, high.x * 0.55);
    sky = mix(sky, lowColour, low.x * 0.9);

    sky += (g_vSunColor.rgb * 4.0 * disk + sunLight * glow * 0.05) * (1.0 - sunCover) * step(0.0, dir.y + 0.02);

    vec3 colour = vec3(1.0) - exp(-sky * kExposure);
    fragColor = vec4(colour, 1.0);
}
)";
}

}  // namespace

const std::string kSkyVertexShader = vertexSource();
const std::string kSkyFragmentShader = fragmentSource();

void RegisterSkyShader() {
    const engine::Graphics::ShaderSource* existing = engine::Graphics::FindShader("Sky");
    if (existing && existing->vertex == kSkyVertexShader && existing->fragment == kSkyFragmentShader) return;
    engine::Graphics::RegisterShader("Sky", kSkyVertexShader, kSkyFragmentShader);
}

}  // namespace game
