// The orbit cameras driven by the primary pointer and extra touches, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/cameras/mouseorbit_improved.h"
#include "tests/level/stations/level_scene.h"
#include "game/cameras/orbit_camera.h"
#include "game/level/controller/engine_controller.h"

namespace game::test {
namespace {

constexpr double kOrbitDt = 1.0 / 60.0;

class OrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::World::Get().Reset();
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 800);
        engine::Time::SetTimeScale(1);
        EnsureInputHook();
        EngineController::mouseOverUI = false;
        target = engine::GameObject::Create("Target");
        target->transform()->SetPosition({2, 1, 3});
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Input::Reset();
        EngineController::mouseOverUI = false;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(kOrbitDt);
    }
    template <class T>
    T* MakeOrbit(bool showroom = false) {
        engine::GameObject* go = engine::GameObject::Create("OrbitCam");
        go->transform()->SetLocalEulerAngles({10, 30, 0});
        T* orbit = go->AddComponent<T>();
        orbit->target = target->transform();
        if constexpr (std::is_same_v<T, OrbitCamera>) orbit->TrainSelection = showroom;
        return orbit;
    }
    static void Press(glm::vec2 p) {
        engine::Input::InjectPointer(0, true, p);
        Frames(1);
    }
    static void Move(glm::vec2 p) {
        engine::Input::InjectPointerMove(p);
        Frames(1);
    }
    static void Release(glm::vec2 p) {
        engine::Input::InjectPointer(0, false, p);
        Frames(1);
    }
    // A drag of `delta` pixels over `frames` frames, without lifting.
    static void Drag(glm::vec2 from, glm::vec2 delta, int frames) {
        Press(from);
        for (int i = 1; i <= frames; ++i) Move(from + delta * (float(i) / float(frames)));
    }

    engine::GameObject* target = nullptr;
};

TEST(OrbitClamp, WrapsOnceThenClamps) {
    const struct {
        float angle, min, max, expected;
    } cases[] = {{-370, -400, 400, -10}, {370, -400, 400, 10}, {-20, -20, 80, -20}, {90, -20, 80, 80},
                 {-725, -400, 400, -365}, {45, -15, 65, 45},   {400, -15, 65, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(c.angle, c.min, c.max), c.expected);
        EXPECT_FLOAT_EQ(MouseorbitImproved::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
    EXPECT_FLOAT_EQ(OrbitCamera::newClampAngle(-30), -15);
    EXPECT_FLOAT_EQ(OrbitCamera::newClampAngle(100), 65);
}

TEST_F(OrbitTest, UntouchedItStartsWithASlowSpinThatLosesTenPercentEachFrame) {
    OrbitCamera* orbit = MakeOrbit<OrbitCamera>();
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->distance, 12);
    EXPECT_FLOAT_EQ(orbit->xSpeed, 600);
    EXPECT_FLOAT_EQ(orbit->ySpeed, 550);
    float lastX = orbit->x;
    float lastStep = -0.0015f * 600 * 12 * 0.05f;
    EXPECT_NEAR(orbit->x - 30.0f, lastStep, 1e-4f);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        const float step = orbit->x - lastX;
        EXPECT_NEAR(step / lastStep, 0.9f, 1e-3f);
        lastStep = step;
        lastX = orbit->x;
    }
    // Placed at `distance` from the target, looking at it.
    const glm::vec3 toTarget = target->transform()->position() - orbit->transform()->position();
    EXPECT_NEAR(glm::length(toTarget), 12.0f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(toTarget), orbit->transform()->forward()), 0.9999f);
}

TEST_F(OrbitTest, AFlickKeepsSpinningAfterReleaseUntilASecondFingerStopsIt) {
    OrbitCamera* orbit = MakeOrbit<OrbitCamera>();
    Frames(1);
    Drag({400, 400}, {300, 0}, 10);
    ASSERT_TRUE(orbit->Scroller);
    ASSERT_GT(orbit->DiffValue.x, 0.001f);
    Release({700, 400});
    EXPECT_FALSE(orbit->Scroller);

    float before = orbit->DiffValue.x;
    for (int i = 0; i < 3; ++i) {
        const float x0 = orbit->x;
        Frames(1);
        EXPECT_GT(orbit->x, x0) << "still turning";
        EXPECT_NEAR(orbit->DiffValue.x, before * 0.9f, 1e-7f);
        before = orbit->DiffValue.x;
    }

    // The second finger: both touches down, the spin is gone at once.
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, {300, 300});
    engine::Input::InjectTouch(1, engine::TouchPhase::Began, {900, 300});
    Frames(1);
    EXPECT_EQ(orbit->DiffValue, glm::vec3(0.0f));
    const float x0 = orbit->x;
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->x, x0);
}

TEST_F(OrbitTest, PitchStaysWithinItsLimits) {
    OrbitCamera* orbit = MakeOrbit<OrbitCamera>();
    Frames(1);
    Drag({640, 100}, {0, 600}, 20);
    Release({640, 700});
    Frames(30);
    EXPECT_FLOAT_EQ(orbit->y, 80);
    Drag({640, 700}, {0, -600}, 20);
    Release({640, 100});
    Frames(30);
    EXPECT_FLOAT_EQ(orbit->y, -20);
}

TEST_F(OrbitTest, TheShowroomHoldsYawBetweenMinus15And65AndNeverTilts) {
    OrbitCamera* orbit = MakeOrbit<OrbitCamera>(true);
    Frames(1);
    for (float dx : {1000.0f, -1200.0f, 1200.0f}) {
        Drag({640, 300}, {dx, 300}, 15);
        for (int i = 0; i < 40; ++i) {
            EXPECT_GE(orbit->x, -15.0f);
            EXPECT_LE(orbit->x, 65.0f);
            EXPECT_NEAR(orbit->transform()->position().y, target->transform()->position().y, 1e-4f);
            EXPECT_NEAR(orbit->transform()->eulerAngles().x, 0.0f, 1e-3f);
            Frames(1);
        }
        Release({640 + dx, 600});
    }
    EXPECT_FLOAT_EQ(orbit->x, 65.0f);
}

TEST_F(OrbitTest, APressOnTheDrivingUIDoesNotOrbit) {
    OrbitCamera* orbit = MakeOrbit<OrbitCamera>();
    MouseorbitImproved* follow = MakeOrbit<MouseorbitImproved>();
    Frames(1);
    EngineController::mouseOverUI = true;
    Drag({400, 400}, {300, 200}, 10);
    EXPECT_FALSE(orbit->Scroller);
    EXPECT_FALSE(follow->Scroller);
    EXPECT_LT(std::abs(orbit->DiffValue.x), 0.0015f) << "only the starting spin, dying away";
    EXPECT_EQ(follow->DiffValue, glm::vec3(0.0f));
}

TEST_F(OrbitTest, TheFollowOrbitCoastsInYawOnlyAndIgnoresASecondFinger) {
    MouseorbitImproved* orbit = MakeOrbit<MouseorbitImproved>();
    Frames(1);
    EXPECT_TRUE(orbit->CanMove);
    EXPECT_NEAR(orbit->x, 30, 1e-3f);
    EXPECT_NEAR(orbit->y, 10, 1e-3f);

    Drag({400, 300}, {300, 150}, 10);
    ASSERT_TRUE(orbit->Scroller);
    const float yWhileHeld = orbit->y;
    EXPECT_GT(yWhileHeld, 10.0f);

    // A second finger changes nothing here.
    engine::Input::InjectTouch(1, engine::TouchPhase::Began, {1000, 300});
    Frames(1);
    EXPECT_GT(orbit->DiffValue.x, 0.0f);
    engine::Input::InjectTouch(1, engine::TouchPhase::Ended, {1000, 300});

    Release({700, 450});
    const float pitch = orbit->y;
    float before = orbit->DiffValue.x;
    for (int i = 0; i < 4; ++i) {
        const float x0 = orbit->x;
        Frames(1);
        EXPECT_GT(orbit->x, x0);
        EXPECT_FLOAT_EQ(orbit->y, pitch) << "the pitch does not coast";
        EXPECT_NEAR(orbit->DiffValue.x, before * 0.94f, 1e-7f);
        before = orbit->DiffValue.x;
    }
    // World placement: at `distance` along the target's forward turned by (pitch, yaw).
    const glm::quat r = engine::QuaternionEuler({orbit->y, orbit->x, 0});
    const glm::vec3 expected = target->transform()->position() + r * (target->transform()->forward() * orbit->distance);
    EXPECT_NEAR(glm::distance(orbit->transform()->position(), expected), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
