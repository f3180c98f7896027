// The train's propulsion on the rail model, its speed in display units, the freezes, the rolling
// sound and the speedometers.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "engine/physics/collider.h"
#include "game/level/controls/v_slider_ram.h"
#include "game/level/train/speed_needle.h"
#include "game/level/train/train_way_progress.h"
#include "game/level/train/way_point.h"
#include "game/level/train/way_point_container.h"
#include "game/level/train/speedometer_ui.h"
#include "train_scene.h"

namespace train_test {
namespace {

using engine::GameObject;

class PropulsionTest : public TrainLevelTest {
protected:
    // A long straight with the train standing near its start.
    void OpenLine(int selTrain, const TrainSpec& spec = {}, const std::function<void()>& extra = {}) {
        OpenLevel(
            [&] {
                AddPlayerTrain(Straight("Line", {0, 0, 0}, {0, 0, 5000}), 20, spec);
                if (extra) extra();
            },
            3, selTrain);
    }
    engine::Rigidbody* wheel(int i = 0) const { return train.wheels[size_t(i)]->rb.get(); }
};

struct TrainKind {
    int selTrain;
    int power;
    float factor;
};

class TopSpeedTest : public PropulsionTest, public ::testing::WithParamInterface<TrainKind> {};

TEST_P(TopSpeedTest, FullThrottleRunsUpToTheTopSpeedAndHoldsIt) {
    const TrainKind kind = GetParam();
    OpenLine(kind.selTrain, {.maxSpeed = 60});
    for (auto* w : train.wheels) EXPECT_EQ(w->power, kind.power);
    gm()->Controls.SetThrottle(1);
    Frames(60 * 10);

    const float engineSpeed = glm::length(train.engine->velocity());
    EXPECT_NEAR(train.scon->CurSpeed, engineSpeed * kind.factor, 1e-3f);
    EXPECT_NEAR(std::abs(train.rail->speed()), engineSpeed, 1e-3f);
    EXPECT_EQ(wheel()->drag, 0.0f) << "no drag at exactly full throttle";
    // The drive stops at the top speed and resumes below it: the speed stays at the top, and the
    // display shows the top speed throughout.
    float lowest = 1e9f, highest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        lowest = std::min(lowest, train.scon->CurSpeed);
        highest = std::max(highest, train.scon->CurSpeed);
        EXPECT_EQ(gm()->Speed, 60);
    }
    EXPECT_GT(lowest, 59.0f);
    EXPECT_LT(highest, 61.5f);
}

INSTANTIATE_TEST_SUITE_P(LightAndHeavy, TopSpeedTest,
                         ::testing::Values(TrainKind{1, 40, 4.5f}, TrainKind{2, 40, 4.5f}, TrainKind{3, 80, 5.0f},
                                           TrainKind{6, 80, 5.0f}),
                         [](const auto& info) { return "Train" + std::to_string(info.param.selTrain); });

TEST_F(PropulsionTest, TheLightTrainLogsItsPower) {
    OpenLine(2);
    EXPECT_TRUE(Logged("Power 40"));
    EXPECT_TRUE(Logged("MaxSpeed 60"));
}

TEST_F(PropulsionTest, ThrottleSetsTheWheelsMassAndDrag) {
    OpenLine(3);
    struct Case {
        float accel;
        float drag;
    };
    for (const Case& c : {Case{0, 14}, Case{0.5f, 7.7f}, Case{0.999f, 1.41260f}, Case{1, 0}}) {
        gm()->Controls.SetThrottle(c.accel);
        Frames(2);
        for (auto* w : train.wheels) {
            EXPECT_NEAR(w->rb->drag, c.drag, 1e-4f) << "Accel " << c.accel;
            EXPECT_EQ(w->rb->mass, 0.8f);
            EXPECT_FLOAT_EQ(w->TrainSpeed, c.accel * 80);
        }
    }
}

TEST_F(PropulsionTest, AClosedThrottleLetsOnlyTheDragSlowTheTrain) {
    OpenLine(3);
    gm()->Controls.SetThrottle(1);
    Frames(60);
    const float moving = train.rail->speed();
    ASSERT_GT(moving, 1.0f);
    gm()->Controls.SetThrottle(0);
    Frames(2);
    const float before = train.rail->speed();
    Frames(1);
    const float after = train.rail->speed();
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0.0f) << "drag slows the train, it does not stop it at once";
    for (auto* w : train.wheels) EXPECT_EQ(w->TrainSpeed, 0.0f);
}

TEST_F(PropulsionTest, HoldingTheBrakeRaisesTheDragBy1Point5PerSecondUpTo10) {
    OpenLine(3);
    // The throttle drag 7 × (2 − 1.8 a) is 5 at this throttle.
    gm()->Controls.SetThrottle((2.0f - 5.0f / 7.0f) / 1.8f);
    Frames(3);
    ASSERT_NEAR(wheel()->drag, 5.0f, 1e-3f);
    gm()->Controls.brake = true;
    struct Step {
        double heldFor;
        float drag;
    };
    double held = 0;
    for (const Step& s : {Step{1.0, 6.5f}, Step{2.0, 8.0f}, Step{3.5, 10.0f}, Step{6.0, 10.0f}}) {
        const int frames = int(std::lround((s.heldFor - held) / kDt));
        Frames(frames);
        held = s.heldFor;
        EXPECT_NEAR(wheel()->drag, s.drag, 0.04f) << "after " << s.heldFor << " s";
        EXPECT_EQ(wheel()->mass, 10.0f);
        EXPECT_EQ(train.wheels[0]->TrainSpeed, 0.0f);
    }
    // Releasing takes effect at the next step.
    gm()->Controls.brake = false;
    gm()->Controls.SetThrottle(0.5f);
    Frames(1);
    EXPECT_EQ(wheel()->mass, 0.8f);
    EXPECT_NEAR(wheel()->drag, 7.7f, 1e-4f);
}

TEST_F(PropulsionTest, FreezStopsTheTrainDeadUntilUnfrozen) {
    OpenLine(3);
    gm()->Controls.SetThrottle(1);
    Frames(90);
    ASSERT_GT(train.scon->CurSpeed, 20.0f);

    train.root->BroadcastMessage("FreezTrain");
    Frames(1);
    EXPECT_EQ(train.scon->CurSpeed, 0.0f);
    const glm::vec3 stoodAt = train.engine->transform()->position();
    Frames(60);
    EXPECT_EQ(train.scon->CurSpeed, 0.0f) << "full throttle cannot turn locked wheels";
    EXPECT_EQ(train.engine->transform()->position(), stoodAt);

    train.root->BroadcastMessage("unFreezTrain");
    Frames(30);
    EXPECT_GT(train.scon->CurSpeed, 1.0f);
    for (auto* w : train.wheels) EXPECT_EQ(w->rb->constraints, engine::RigidbodyConstraints::None);
}

TEST_F(PropulsionTest, LimitedFreezMakesTheWheelsHeavyWithDrag) {
    OpenLine(3);
    train.root->BroadcastMessage("LimitedFreez");
    for (auto* w : train.wheels) {
        EXPECT_EQ(w->rb->drag, 10.0f);
        EXPECT_EQ(w->rb->angularDrag, 10.0f);
    }
}

TEST_F(PropulsionTest, WheelsAreSetUpWhenTheyStart) {
    OpenLine(3);
    for (auto* w : train.wheels) {
        EXPECT_EQ(w->rb->maxAngularVelocity, 50.0f);
        EXPECT_FLOAT_EQ(w->rb->angularDrag, 0.8f);
        EXPECT_EQ(w->Scont.get(), train.scon);
        EXPECT_EQ(w->Controller.get(), gm());
    }
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 10));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, 10));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(10, 10));
}

TEST_F(PropulsionTest, TheRollingSoundFollowsTheSpeedBands) {
    OpenLine(3);
    // Speeds set by hand: the tracker measures nothing without its engine body.
    train.scon->engineRb = nullptr;
    auto* rolling = train.sound->Sources[1].get();
    auto* idle = train.sound->Sources[0].get();
    struct Band {
        float speed;
        float pitch;
        float volume;
    };
    for (const Band& b : {Band{29.9f, 0.6f, 0.3f}, Band{30, 0.8f, 0.5f}, Band{59.9f, 0.8f, 0.5f}, Band{60, 1.0f, 0.8f},
                          Band{121.9f, 1.0f, 0.8f}, Band{122, 1.1f, 1.0f}, Band{5, 0.6f, 0.3f}}) {
        train.scon->CurSpeed = b.speed;
        Frames(150);  // the first check comes 2 s after the start, then every second
        EXPECT_TRUE(rolling->isPlaying()) << b.speed;
        EXPECT_FLOAT_EQ(rolling->pitch, b.pitch) << b.speed;
        EXPECT_FLOAT_EQ(rolling->volume, b.volume) << b.speed;
    }
    train.scon->CurSpeed = 4.9f;
    Frames(70);
    EXPECT_FALSE(rolling->isPlaying());
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FLOAT_EQ(idle->volume, 0.3f);

    // During a station sequence the sound is left alone.
    gm()->inAction = true;
    train.scon->CurSpeed = 80;
    Frames(70);
    EXPECT_FALSE(rolling->isPlaying());
}

enum class Dial { Needle, Hud };

struct DialCase {
    Dial dial;
    float curSpeed;
    float angle;      // rotValue
    const char* text;
};

class SpeedometerTest : public PropulsionTest, public ::testing::WithParamInterface<DialCase> {
protected:
    // The dial's object; its rest rotation is a quarter turn about y so the combination shows.
    void OpenWithDial(Dial dial) {
        OpenLine(3, {.maxSpeed = 300}, [&] {
            dialObject = GameObject::Create("Dial");
            dialObject->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
            if (dial == Dial::Needle) {
                auto* n = dialObject->AddComponent<game::SpeedNeedle>();
                n->min = 0;
                n->max = 240;
                n->SpeedText = GameObject::Create("NeedleText")->AddComponent<engine::TextMesh>();
            } else {
                auto* n = dialObject->AddComponent<game::SpeedometerUI>();
                n->min = 0;
                n->max = 240;
                n->SpeedText = GameObject::Create("HudText")->AddComponent<engine::Text>();
            }
        });
        train.scon->engineRb = nullptr;
    }
    float rotValue() const {
        if (auto* n = dialObject->GetComponent<game::SpeedNeedle>()) return n->rotValue;
        return dialObject->GetComponent<game::SpeedometerUI>()->rotValue;
    }
    std::string text() const {
        if (auto* n = dialObject->GetComponent<game::SpeedNeedle>()) return n->SpeedText->text;
        return dialObject->GetComponent<game::SpeedometerUI>()->SpeedText->text;
    }
    GameObject* dialObject = nullptr;
};

TEST_P(SpeedometerTest, PointsAtItsShareOfTheRange) {
    const DialCase c = GetParam();
    OpenWithDial(c.dial);
    train.scon->CurSpeed = c.curSpeed;
    Frames(600);
    EXPECT_NEAR(rotValue(), c.angle, 1e-3f);
    EXPECT_EQ(text(), c.text);
    // Rest rotation combined with the angle about the dial's forward (needle) or backward (HUD) axis.
    const glm::vec3 axis = c.dial == Dial::Needle ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
    const glm::quat rest = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat want = rest * glm::angleAxis(glm::radians(c.angle), axis);
    EXPECT_NEAR(std::abs(glm::dot(dialObject->transform()->localRotation(), want)), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Dials, SpeedometerTest,
    ::testing::Values(DialCase{Dial::Needle, 150, 120, "150"},  // 240 × 150 ÷ 300
                      DialCase{Dial::Hud, 150, 120, "150"},     // half the top speed of 300
                      DialCase{Dial::Needle, 299.5f, 239.6f, "300"},  // within 1 of the top: the top
                      DialCase{Dial::Hud, 400, 240, "300"},     // held at max
                      DialCase{Dial::Hud, 450, 0, "300"},       // a whole turn reduces to 0
                      DialCase{Dial::Needle, 0, 0, "0"}),
    [](const auto& info) {
        return std::string(info.param.dial == Dial::Needle ? "Needle" : "Hud") + "At" +
               std::to_string(int(info.param.curSpeed));
    });

TEST_F(SpeedometerTest, AtTimeScaleZeroTheNeedleStaysWhereItIs) {
    for (Dial dial : {Dial::Needle, Dial::Hud}) {
        OpenWithDial(dial);
        train.scon->CurSpeed = 150;
        Frames(10);
        const glm::quat before = dialObject->transform()->localRotation();
        engine::Time::SetTimeScale(0);
        Frames(30);
        const glm::quat after = dialObject->transform()->localRotation();
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(after[i]));
        EXPECT_EQ(after, before);
        engine::Time::SetTimeScale(1);
        Frames(5);
        EXPECT_NE(dialObject->transform()->localRotation(), before) << "moves again once time runs";
        TearDown();
        SetUp();
    }
}


TEST_F(PropulsionTest, TheRouteCameraMovesToEachWaypointThePassingTrainReaches) {
    GameObject* wayCam = nullptr;
    game::TrainWayProgress* progress = nullptr;
    OpenLine(3, {.maxSpeed = 60}, [&] {
        GameObject* container = GameObject::Create("WayPoints");
        for (int i = 0; i < 3; ++i) {
            GameObject* point = Box("WayPoint" + std::to_string(i), {0, 1.5f, 40.0f + 40.0f * float(i)}, {6, 6, 2}, true);
            point->transform()->SetParent(container->transform());
            point->AddComponent<game::WayPoint>();
            GameObject* stand = GameObject::Create("CamRef", point->transform());
            stand->transform()->SetPosition({100, 50, float(i)});
        }
        auto* wc = container->AddComponent<game::WayPointContainer>();
        wayCam = GameObject::Create("WayCamera");
        progress = train.engine->gameObject()->AddComponent<game::TrainWayProgress>();
        progress->WayCamera = wayCam;
        progress->WC = wc;
    });
    EXPECT_EQ(progress->curPoint, 0);
    EXPECT_EQ(wayCam->transform()->position(), glm::vec3(100, 50, 0));
    gm()->Controls.SetThrottle(1);
    for (int i = 1; i < 3; ++i) {
        ASSERT_TRUE(RunUntil([&] { return progress->curPoint == i; }, 60 * 20)) << i;
        EXPECT_EQ(wayCam->transform()->position(), glm::vec3(100, 50, float(i)));
    }
    auto* wc = progress->WC.get();
    ASSERT_EQ(wc->WayPoints.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wc->WayPoints[size_t(i)]->wpIndex, i);
}

}  // namespace
}  // namespace train_test
