#include "engine/anim/camera_path.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "anim_test_support.h"
#include "engine/core/class_info.h"
#include "engine/time/time.h"

namespace engine {
// Stands in for the content script that a shot's end message reaches.
class ShotListener : public MonoBehaviour {
    RR_COMPONENT(ShotListener, MonoBehaviour)
public:
    int ended = 0;
    void OnShotEnded() { ++ended; }
};
RR_REGISTER(ShotListener) { r.Op("OnShotEnded", &ShotListener::OnShotEnded); }
}  // namespace engine

namespace {
using namespace engine;
using anim_test::Near;

class CameraPathTest : public anim_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        camera = GameObject::Create("ShotCamera");
        path = camera->AddComponent<CameraPathAnimator>();
        // Straight along +X at one unit a second: position tells the time.
        path->points = {{{0, 0, 0}}, {{4, 0, 0}}, {{10, 0, 0}}};
        path->duration = 10;
    }

    float X() const { return camera->transform()->position().x; }

    GameObject* camera = nullptr;
    CameraPathAnimator* path = nullptr;
};

TEST_F(CameraPathTest, SeekPlacesAtOnceAndPlayContinuesFromThere) {
    Run(0.5);
    path->Seek(4);
    EXPECT_NEAR(X(), 4.0f, 0.02f);
    EXPECT_FALSE(path->isPlaying);
    path->Play();
    Run(1);
    EXPECT_NEAR(path->currentTime, 5.0f, 1e-4f);
    EXPECT_NEAR(X(), 5.0f, 0.02f);
    path->Pause();
    Run(1);
    EXPECT_NEAR(X(), 5.0f, 0.02f);
    path->Seek(7);  // seeking keeps a paused shot paused
    Run(1);
    EXPECT_NEAR(X(), 7.0f, 0.02f);
    path->Stop();
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(path->currentTime, 0.0f);
}

TEST_F(CameraPathTest, ReachingTheEndFiresEachEndEventOnceAndSeekZeroReplays) {
    GameObject* director = GameObject::Create("Director");
    auto* listener = director->AddComponent<ShotListener>();
    int first = 0, second = 0;
    path->onEnd.push_back([&] { ++first; });
    path->onEnd.push_back([&] { ++second; });
    path->endMessageTarget = director;
    path->endMessage = "OnShotEnded";

    path->Play();
    Run(9.5);
    EXPECT_EQ(first, 0);
    Run(2);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(path->currentTime, path->duration);
    EXPECT_FALSE(path->isPlaying);
    Run(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(listener->ended, 1);

    path->Seek(0);
    EXPECT_EQ(X(), 0.0f);
    path->Play();
    Run(12);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(listener->ended, 2);
}

TEST_F(CameraPathTest, GameTimeDrivesTheShot) {
    path->Play();
    Run(1);
    Time::SetTimeScale(0);
    Run(3);
    EXPECT_NEAR(path->currentTime, 1.0f, 1e-4f);
    Time::SetTimeScale(0.5f);
    Run(2);
    EXPECT_NEAR(path->currentTime, 2.0f, 1e-4f);
}

TEST_F(CameraPathTest, FacesAlongThePathWhenNoPointSaysOtherwise) {
    path->points = {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}};
    path->Seek(0);
    EXPECT_TRUE(Near(camera->transform()->forward(), {1, 0, 0}, 1e-3f));
    path->Seek(10);
    EXPECT_TRUE(Near(camera->transform()->forward(), {0, 0, 1}, 1e-3f));
}

TEST_F(CameraPathTest, TurnsBetweenTheOrientationsThePointsGive) {
    const glm::vec3 target{4, 0, 10};
    path->points = {
        {{0, 0, 0}, QuaternionEuler({0, 90, 0})},  // faces +X
        {{4, 0, 0}, std::nullopt, target},         // faces the target straight ahead (+Z)
        {{10, 0, 0}, QuaternionEuler({0, 0, 0})},
    };
    path->Seek(0);
    EXPECT_TRUE(Near(camera->transform()->forward(), {1, 0, 0}, 1e-3f));
    path->Seek(2);  // halfway from +X to +Z
    EXPECT_TRUE(Near(camera->transform()->forward(), glm::normalize(glm::vec3(1, 0, 1)), 0.05f));
    path->Seek(4);
    EXPECT_TRUE(Near(camera->transform()->forward(), glm::normalize(target - camera->transform()->position()), 0.01f));
    path->Seek(10);
    EXPECT_TRUE(Near(camera->transform()->forward(), {0, 0, 1}, 1e-3f));
}

TEST_F(CameraPathTest, ContentWiresTheShotThroughFieldsAndOperations) {
    const ClassInfo& cls = CameraPathAnimator::StaticClass();
    const nlohmann::json points = nlohmann::json::parse(R"([
        {"position": [0, 0, 0], "euler": [0, 90, 0]},
        {"position": [0, 0, 8], "lookAt": [0, 0, 20]}
    ])");
    ASSERT_NE(cls.FindField("points"), nullptr);
    ASSERT_TRUE(cls.FindField("points")->set(*path, points));
    ASSERT_TRUE(cls.FindField("duration")->set(*path, 2));
    EXPECT_FALSE(cls.FindField("points")->set(*path, nlohmann::json::parse(R"([{"euler": [0, 0, 0]}])")));
    ASSERT_EQ(path->points.size(), 2u);
    EXPECT_TRUE(path->points[1].lookAt.has_value());

    ASSERT_NE(cls.FindOp("Seek"), nullptr);
    EXPECT_TRUE(cls.FindOp("Seek")->call(*path, Arg{1.0f}));
    EXPECT_TRUE(Near(camera->transform()->position(), {0, 0, 4}, 0.01f));
    EXPECT_TRUE(cls.FindOp("Play")->call(*path, Arg{}));
    EXPECT_EQ(cls.FindField("isPlaying")->get(*path), true);
    Run(1);
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 0, 8));
    EXPECT_EQ(cls.FindField("currentTime")->get(*path), 2.0f);

    // Written back out, a point reads as it was meant.
    const nlohmann::json out = cls.FindField("points")->get(*path);
    EXPECT_EQ(out[1]["lookAt"], nlohmann::json({0, 0, 20}));
    EXPECT_EQ(out[0]["rotation"].size(), 4u);
}

}  // namespace
