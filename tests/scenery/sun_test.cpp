// The sun: its colour through the air, its place for the hour, and what follows it in the scene.
#include <cmath>

#include "game/scenery/atmosphere.h"
#include "tests/scenery/scenery_test_support.h"

namespace game::test {
namespace {

float Radians(float degrees) { return degrees * 3.14159265f / 180.0f; }

TEST(SunColour, AtTheZenithTheAirMassIsSmallAndTheSunNearlyWhite) {
    EXPECT_NEAR(atmosphere::AirMass(0), 1.0f / (1.0f + 0.15f * 93.885f), 1e-6f);
    EXPECT_NEAR(atmosphere::AirMass(0), 0.066f, 5e-4f);
    const glm::vec3 c = atmosphere::SunColour(0, 2);
    EXPECT_GT(c.z, 0.97f);
    EXPECT_GT(c.x, c.y);
    EXPECT_GT(c.y, c.z);
    EXPECT_LE(c.x, 1.0f);
}

TEST(SunColour, TowardsTheHorizonBlueFallsOffFirst) {
    glm::vec3 previous = atmosphere::SunColour(0, 2);
    float previousMass = atmosphere::AirMass(0);
    for (float degrees : {20.0f, 45.0f, 70.0f, 85.0f, 89.5f}) {
        SCOPED_TRACE(degrees);
        const float m = atmosphere::AirMass(Radians(degrees));
        const glm::vec3 c = atmosphere::SunColour(Radians(degrees), 2);
        EXPECT_GT(m, previousMass);
        for (int i = 0; i < 3; ++i) EXPECT_LT(c[i], previous[i]);
        // Blue loses the largest share, red the smallest.
        const glm::vec3 kept = c / previous;
        EXPECT_LT(kept.z, kept.y);
        EXPECT_LT(kept.y, kept.x);
        previous = c;
        previousMass = m;
    }
}

TEST(SunColour, HazierAirDimsTheSun) {
    const float theta = Radians(60);
    const glm::vec3 clear = atmosphere::SunColour(theta, 2);
    const glm::vec3 hazy = atmosphere::SunColour(theta, 6);
    for (int i = 0; i < 3; ++i) EXPECT_LT(hazy[i], clear[i]);
}

TEST(SunColour, BelowTheHorizonTheSunIsBlack) {
    for (float degrees : {95.0f, 120.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        EXPECT_LT(atmosphere::AirMass(Radians(degrees)), 0);
        EXPECT_EQ(atmosphere::SunColour(Radians(degrees), 2), glm::vec3(0.0f));
    }
}

class SunTest : public SkyScene {};

TEST_F(SunTest, AtNoonOnTheEquatorTheSunStandsOverheadAndShinesDown) {
    Noon();
    Frames(1);
    EXPECT_GT(sun->solarAltitude, Radians(85));
    EXPECT_NEAR(sun->m_fTheta, Radians(90) - sun->solarAltitude, 1e-5f);
    EXPECT_NEAR(glm::length(sun->sunDirection2), 1.0f, 1e-5f);
    EXPECT_GT(sun->sunDirection2.y, 0.99f);
    EXPECT_FLOAT_EQ(sun->sunDirection.x, 500);

    // On the dome, in the direction it names, looking back at the scene.
    const glm::vec3 p = sun->transform()->position();
    EXPECT_NEAR(glm::length(p), 500, 1e-2f);
    EXPECT_NEAR(glm::dot(glm::normalize(p), sun->sunDirection2), 1.0f, 1e-5f);
    EXPECT_EQ(sun->sunPosition, p);
    EXPECT_LT(sun->transform()->forward().y, -0.99f);

    // Its colour lights the scene and tints the fog.
    const glm::vec4 c(sun->m_vColor, 1.0f);
    EXPECT_GT(c.z, 0.95f);
    EXPECT_EQ(engine::RenderSettings::fogColor, c);
    EXPECT_EQ(objects.sun->GetComponent<engine::Light>()->color, c);
}

TEST_F(SunTest, MorningAndEveningSunsStandOnOppositeSides) {
    sky->LATITUDE = 0;
    sky->JULIANDATE = 81;
    sky->TIME = 8;
    Frames(1);
    const glm::vec3 morning = sun->sunDirection2;
    const float morningAltitude = sun->solarAltitude;
    const glm::vec3 morningColour = sun->m_vColor;
    sky->TIME = 16;
    Frames(1);
    const glm::vec3 evening = sun->sunDirection2;
    EXPECT_GT(morningAltitude, 0);
    // Nearly symmetric: solar time runs a little behind the clock on this day.
    EXPECT_NEAR(sun->solarAltitude, morningAltitude, Radians(5));
    EXPECT_LT(morning.z * evening.z, 0);
    // Lower than at noon: a yellower sun.
    EXPECT_LT(morningColour.z, atmosphere::SunColour(0, 2).z - 0.01f);
}

TEST_F(SunTest, LatitudeIsClampedIntoTheManager) {
    const struct {
        float set, kept;
    } cases[] = {{120, 90}, {-100, -90}, {45, 45}, {-90, -90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        sky->LATITUDE = c.set;
        Frames(1);
        EXPECT_FLOAT_EQ(sky->LATITUDE, c.kept);
        EXPECT_TRUE(std::isfinite(sun->solarAltitude));
        EXPECT_TRUE(std::isfinite(sun->sunDirection2.x));
    }
}

TEST_F(SunTest, AtMidnightTheSunIsDarkAndSoIsTheFog) {
    sky->TIME = 0;
    Frames(1);
    EXPECT_LT(sun->solarAltitude, 0);
    EXPECT_EQ(sun->m_vColor, glm::vec3(0.0f));
    EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec4(0, 0, 0, 1));
}

// Whatever the manager changes between frames (or nothing), the next frame places and colours the
// sun exactly as working it out afresh from what the manager now holds would.
TEST_F(SunTest, EachFramePlacesTheSunForWhatTheManagerHoldsNow) {
    sky->TIME = 9;
    Frames(1);
    const struct {
        const char* what;
        void (*change)(skydomeScript2&, Sun&);
    } cases[] = {
        {"nothing", [](skydomeScript2&, Sun&) {}},
        {"fields of the sun written by someone else",
         [](skydomeScript2&, Sun& s) {
             s.solarAltitude = 7;
             s.m_fTheta = -3;
             s.m_vColor = glm::vec3(9);
         }},
        {"hour", [](skydomeScript2& d, Sun&) { d.TIME = 15.25f; }},
        {"day", [](skydomeScript2& d, Sun&) { d.JULIANDATE = 200; }},
        {"longitude", [](skydomeScript2& d, Sun&) { d.LONGITUDE = 12.5f; }},
        {"meridian", [](skydomeScript2& d, Sun&) { d.MERIDIAN = 15; }},
        {"latitude", [](skydomeScript2& d, Sun&) { d.LATITUDE = -33; }},
        {"turbidity", [](skydomeScript2& d, Sun&) { d.m_fTurbidity = 6; }},
        {"turbidity back", [](skydomeScript2& d, Sun&) { d.m_fTurbidity = 2; }},
        {"hour back", [](skydomeScript2& d, Sun&) { d.TIME = 9; }},
        {"minus zero hour", [](skydomeScript2& d, Sun&) { d.TIME = -0.0f; }},
        {"zero hour", [](skydomeScript2& d, Sun&) { d.TIME = 0.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*sky, *sun);
        Frames(1);
        const atmosphere::SolarPosition p =
            atmosphere::PlaceSun(sky->TIME, sky->JULIANDATE, sky->LONGITUDE, sky->MERIDIAN, sky->LATITUDE);
        EXPECT_EQ(sun->solarAltitude, p.solarAltitude);
        EXPECT_EQ(sun->m_fTheta, p.theta);
        EXPECT_EQ(sun->m_fPhi, p.phi);
        EXPECT_EQ(sun->SolarAzimuth, p.solarAzimuth);
        const glm::vec3 colour = atmosphere::SunColour(p.theta, sky->m_fTurbidity);
        EXPECT_EQ(sun->m_vColor, colour);
        EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec4(colour, 1.0f));
        EXPECT_EQ(sun->sunPosition, sun->transform()->position());
    }
}

TEST_F(SunTest, WithoutAManagerTheSunLogsOnceAndStays) {
    sun->mainManager = nullptr;
    sun->skydomeScript = nullptr;
    sun->transform()->SetPosition({1, 2, 3});
    Frames(3);
    int lines = 0;
    for (const auto& l : log) lines += l.error && l.text.find("Sun:") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(sun->transform()->position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace game::test
