// Junctions, indicators, reset triggers and track customizers on a real track graph.
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "game/level/controls/turn_liver.h"
#include "game/level/track/make_track_true.h"
#include "game/level/track/track_customizer.h"
#include "game/level/track/turn_indicator.h"
#include "game/level/track/turn_manager.h"
#include "game/level/track/turn_reset.h"
#include "train_scene.h"

namespace train_test {
namespace {

using engine::GameObject;

enum class Lever { Left, Right, Centre };

// A straight that forks at z = 60 into a left and a right branch, with the junction trigger
// around the switch point.
class JunctionTest : public TrainLevelTest {
protected:
    void OpenJunction(bool defaultLeft, const std::function<void()>& extra = {}) {
        OpenLevel([&, defaultLeft] {
            engine::TrackSegment* approach = Straight("Approach", {0, 0, 0}, {0, 0, 60});
            left = Track()->AddArc("LeftBranch", {0, 0, 60}, {0, 0, 1}, 100, -30);
            right = Track()->AddArc("RightBranch", {0, 0, 60}, {0, 0, 1}, 100, 30);
            engine::TrackGraph::Connect(approach, left);
            engine::TrackGraph::Connect(approach, right);
            GameObject* junction = Box("Junction", {0, 1.5f, 52}, {6, 6, 28}, true);
            manager = junction->AddComponent<game::TurnManager>();
            manager->LeftTrack = left->transform();
            manager->RightTrack = right->transform();
            manager->DefaultLeft = defaultLeft;
            AddPlayerTrain(approach, 5, {.maxSpeed = 30});
            if (extra) extra();
        });
    }
    static void SetLever(game::EngineController* c, Lever lever) {
        if (lever == Lever::Centre) {
            c->resetTurns();
        } else {
            c->turnLeft(lever == Lever::Left);
        }
    }
    // Drives on until the train is well into a branch (the bodies move; the train's own object
    // stays where it was put on the track); the branch under its leading wheel.
    std::string DriveThrough() {
        gm()->Controls.SetThrottle(1);
        EXPECT_TRUE(RunUntil([&] { return train.engine->transform()->position().z > 75; }, 60 * 30));
        engine::TrackSegment* under = train.rail->leadSegment();
        return under ? under->gameObject()->name : "derailed";
    }

    engine::TrackSegment* left = nullptr;
    engine::TrackSegment* right = nullptr;
    game::TurnManager* manager = nullptr;
};

struct JunctionCase {
    bool defaultLeft;
    Lever lever;
    const char* branch;
};

std::string LeverName(Lever lever) {
    switch (lever) {
        case Lever::Left: return "Left";
        case Lever::Right: return "Right";
        default: return "Centre";
    }
}

class JunctionChoiceTest : public JunctionTest, public ::testing::WithParamInterface<JunctionCase> {};

TEST_P(JunctionChoiceTest, TheLeverInsideTheTriggerChoosesTheBranch) {
    const JunctionCase c = GetParam();
    OpenJunction(c.defaultLeft);
    EXPECT_EQ(left->IsOpen(), c.defaultLeft);
    EXPECT_EQ(right->IsOpen(), !c.defaultLeft);
    SetLever(gm(), c.lever);
    EXPECT_EQ(DriveThrough(), c.branch);
    EXPECT_FALSE(train.rail->derailed());
    EXPECT_EQ(Logged("TurnRight"), c.lever == Lever::Right);
}

INSTANTIATE_TEST_SUITE_P(
    Points, JunctionChoiceTest,
    ::testing::Values(JunctionCase{false, Lever::Left, "LeftBranch"}, JunctionCase{false, Lever::Right, "RightBranch"},
                      JunctionCase{false, Lever::Centre, "RightBranch"}, JunctionCase{true, Lever::Left, "LeftBranch"},
                      JunctionCase{true, Lever::Right, "RightBranch"}, JunctionCase{true, Lever::Centre, "LeftBranch"}),
    [](const auto& info) {
        return std::string(info.param.defaultLeft ? "DefaultLeft" : "DefaultRight") + "Lever" +
               LeverName(info.param.lever);
    });

TEST_F(JunctionTest, ALeverSetAfterTheTrainLeftTheTriggerChangesNothing) {
    OpenJunction(false);
    EXPECT_EQ(DriveThrough(), "RightBranch");
    ASSERT_TRUE(RunUntil([&] { return train.front->transform()->position().z > 70; }));
    gm()->turnLeft(true);
    Frames(30);
    EXPECT_FALSE(left->IsOpen());
    EXPECT_TRUE(right->IsOpen());
}

TEST_F(JunctionTest, AnIndicatorShowsItsSideAndHidesFourSecondsLater) {
    GameObject* shownLeft = nullptr;
    GameObject* shownRight = nullptr;
    OpenJunction(false, [&] {
        shownLeft = GameObject::Create("LeftIndicator");
        shownRight = GameObject::Create("RightIndicator");
        shownLeft->SetActive(false);
        shownRight->SetActive(false);
        building()->TurnIndicators = {shownLeft, shownRight};
        Box("Indicator", {0, 1.5f, 20}, {6, 6, 2}, true)->AddComponent<game::TurnIndicator>()->isLeft = true;
    });
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return shownLeft->activeSelf(); }, 60 * 10));
    EXPECT_FALSE(shownRight->activeSelf());
    Frames(int(3.8 / kDt));
    EXPECT_TRUE(shownLeft->activeSelf());
    Frames(int(0.4 / kDt));
    EXPECT_FALSE(shownLeft->activeSelf());
}

TEST_F(JunctionTest, AResetTriggerCentresThePointsOnceAndGoes) {
    game::TurnLiver* lever = nullptr;
    OpenJunction(false, [&] {
        GameObject* cab = GameObject::Create("PointsLever", train.root->transform());
        lever = cab->AddComponent<game::TurnLiver>();
        Box("TurnReset", {0, 1.5f, 25}, {6, 6, 2}, true)->AddComponent<game::TurnReset>();
    });
    gm()->turnLeft(true);
    lever->transform()->SetLocalEulerAngles({0, 0, 40});
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return Logged("ResetTurnLiver"); }, 60 * 10));
    EXPECT_FALSE(gm()->Controls.left());
    EXPECT_FALSE(gm()->Controls.right());
    EXPECT_NEAR(lever->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    Frames(2);
    EXPECT_EQ(GameObject::FindIncludingInactive("TurnReset"), nullptr) << "the trigger removes itself";
    EXPECT_EQ(LogCount("ResetTurnLiver"), 1);
    // So the points chosen after it stay chosen.
    gm()->turnLeft(true);
    EXPECT_EQ(DriveThrough(), "LeftBranch");
}

TEST_F(JunctionTest, ATrackCustomizerSwapsStretchesAndStaysArmed) {
    GameObject* oldStretch = nullptr;
    GameObject* newStretch = nullptr;
    game::TrackCustomizer* swap = nullptr;
    OpenJunction(false, [&] {
        oldStretch = GameObject::Create("OldStretch");
        newStretch = GameObject::Create("NewStretch");
        newStretch->SetActive(false);
        swap = Box("Customizer", {0, 1.5f, 20}, {6, 6, 2}, true)->AddComponent<game::TrackCustomizer>();
        swap->TracksToDisable = {oldStretch};
        swap->TracksToEnable = {newStretch};
    });
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return newStretch->activeSelf(); }, 60 * 10));
    EXPECT_FALSE(oldStretch->activeSelf());
    EXPECT_TRUE(swap->gameObject()->activeInHierarchy());
    EXPECT_TRUE(swap->GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(JunctionTest, MakeTrackTrueSetsTheOverlappingRailsAtTheStart) {
    engine::TrackSegment* oldRails = nullptr;
    engine::TrackSegment* newRails = nullptr;
    OpenJunction(false, [&] {
        oldRails = Straight("OldRails", {20, 0, 0}, {20, 0, 50});
        newRails = Straight("NewRails", {20, 0, 0}, {20, 0, 50});
        oldRails->GetComponent<engine::MeshCollider>()->SetEnabled(false);
        auto* setter = GameObject::Create("RailSetter")->AddComponent<game::MakeTrackTrue>();
        setter->OldTrackLeft = oldRails->gameObject();
        setter->NewTrackLeft = newRails->gameObject();
    });
    EXPECT_TRUE(oldRails->IsOpen());
    EXPECT_FALSE(newRails->IsOpen());
}

}  // namespace
}  // namespace train_test
