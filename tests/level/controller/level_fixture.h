#pragma once
// A small driving level built by hand: the map's objective pop-up with the level table, then a
// level scene with "GameManager" (EngineController + Timer and its HUD), "PlayerTrains" with
// trains that carry the real speed tracker and camera sequencer, and a train front
// "EngineCollider" that tests move through trigger volumes along +z.
#include <gtest/gtest.h>

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controller/timer.h"

namespace level_test {

// Colours the level's signs and readouts switch between.
inline constexpr glm::vec4 kRed{1, 0, 0, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};

struct LevelSetup {
    int level = 3;
    int totalTime = 180;
    int stops = 3;
    int maxXp = 600;
    int trains = 3;
    int selTrain = 3;   // stored "SelTrain"; 0 leaves the key absent
    float maxSpeed = 20;
};

class LevelTest : public ::testing::Test {
public:
    // A static trigger box across the line at z.
    static engine::GameObject* TriggerAt(const std::string& name, float z, engine::Transform* parent = nullptr);

protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Opens the map (so the level table exists), then the level, and runs its first frame.
    void OpenLevel(const LevelSetup& setup = {});
    // Extra scene content made inside the level scene, after the standard objects.
    std::function<void()> extraContent;

    void Frames(int n);
    void Seconds(double s);
    std::string Scene() const;
    bool Logged(const std::string& text) const;
    int CountLogged(const std::string& text) const;

    game::EngineController& gm() const;
    game::Timer& timer() const;
    engine::GameObject* Obj(const std::string& name) const;  // active or not
    bool Shown(const std::string& name) const;
    std::string TextOf(const std::string& name) const;

    // The train front: moved to z (world), with physics steps run so triggers notice.
    engine::GameObject* Front() const;
    void MoveFrontTo(float z);

    // Which train of "PlayerTrains" is on the track.
    engine::GameObject* Train() const { return gm().TrainOnTrack; }
    // Simulates the end of the opening boarding: the controller hands control back.
    void HandBack();

    LevelSetup setup_;
    std::vector<std::string> log_;

private:
    int listener_ = 0;
    void buildLevel();
};

}  // namespace level_test
