// Speed signs, checkpoints, horn zones and signals, passed by the train front.
#include <gtest/gtest.h>

#include "engine/render/components.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/level/train/train_self_controll.h"
#include "game/level/zones/fine_trigger.h"
#include "game/level/zones/horn_zone.h"
#include "game/level/zones/horn_zone_enebler.h"
#include "game/level/zones/horn_zone_main_trigger.h"
#include "game/level/zones/signal.h"
#include "game/level/zones/speed_zone.h"
#include "level_fixture.h"

namespace level_test {
namespace {

using engine::GameObject;

class ZonesTest : public LevelTest {
protected:
    // Drives at a displayed speed (the top speed well above it, so it is shown as it is).
    void SetSpeed(float displayed) {
        gm().Scon->MaxSpeed = 500;
        gm().Scon->CurSpeed = displayed;
        Frames(1);
    }
    float GateZ(const std::string& name) const {
        return engine::QuaternionToEuler(Obj(name)->transform()->localRotation()).z;
    }
};

TEST_F(ZonesTest, CheckpointsJudgeTheDisplayedSpeedAgainstTheLimitPlusOne) {
    struct Case {
        int level;
        float speed;
        int xpAfter;  // from 20
    };
    const Case cases[] = {
        {3, 51, 25}, {3, 52, 12}, {3, 50, 25}, {3, 51.9f, 25}, {10, 40, 25}, {11, 40, 30}, {11, 60, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " speed " << c.speed);
        TearDown();
        SetUp();
        extraContent = [] { TriggerAt("Checkpoint", 10)->tag = "XPTrigger"; };
        OpenLevel({.level = c.level});
        HandBack();
        gm().TotalXP = 20;
        SetSpeed(c.speed);
        ASSERT_EQ(gm().curSpeedLimit, 50);
        MoveFrontTo(10);
        EXPECT_EQ(gm().TotalXP, c.xpAfter);
        EXPECT_FALSE(Obj("Checkpoint")->activeSelf());
        // Passing the spot again counts nothing: the checkpoint is gone.
        MoveFrontTo(0);
        MoveFrontTo(10);
        EXPECT_EQ(gm().TotalXP, c.xpAfter);
    }
}

TEST_F(ZonesTest, ASpeedSignSetsTheLimitLeavesItsBoardStandingAndCostsNothing) {
    extraContent = [] {
        GameObject* zone = TriggerAt("Sign", 10);
        zone->tag = "SpeedZone";
        auto* sign = zone->AddComponent<game::SpeedZone>();
        sign->Limit = 30;
        sign->Board = GameObject::Create("Board", zone->transform());
        GameObject* label = GameObject::Create("SignLabel", zone->transform());
        label->AddComponent<engine::TextMesh>();
        sign->SpeedText = label;
    };
    OpenLevel();
    HandBack();
    EXPECT_EQ(Obj("SignLabel")->GetComponent<engine::TextMesh>()->text, "30");
    gm().TotalXP = 70;
    SetSpeed(40);
    EXPECT_NE(gm().SpeedText->color, kRed);
    MoveFrontTo(10);
    EXPECT_EQ(gm().curSpeedLimit, 30);
    EXPECT_EQ(TextOf("SpeedLimitText"), "30");
    EXPECT_FALSE(Obj("Sign")->activeSelf());
    EXPECT_EQ(Obj("Board")->transform()->parent(), nullptr);
    EXPECT_TRUE(Shown("Board"));
    EXPECT_EQ(gm().SpeedText->color, kRed);
    EXPECT_EQ(gm().TotalXP, 70);
}

// A crossing: the enabler at z 10, the main trigger at z 20, gates standing open at 90 degrees.
void BuildHornZone() {
    GameObject* zone = GameObject::Create("HornZone");
    auto* horn = zone->AddComponent<game::HornZone>();
    for (const char* name : {"Gate1", "Gate2"}) {
        GameObject* gate = GameObject::Create(name, zone->transform());
        gate->transform()->SetLocalEulerAngles({0, 0, 90});
        (std::string(name) == "Gate1" ? horn->Gate1 : horn->Gate2) = gate;
    }
    LevelTest::TriggerAt("HornEnabler", 10, zone->transform())->AddComponent<game::HornZoneEnebler>();
    LevelTest::TriggerAt("HornZoneMain", 20, zone->transform())->AddComponent<game::HornZoneMainTrigger>();
}

TEST_F(ZonesTest, TheEnablerClosesTheGates) {
    extraContent = BuildHornZone;
    OpenLevel();
    HandBack();
    MoveFrontTo(10);
    Seconds(2.5);
    EXPECT_GT(GateZ("Gate1"), 5.0f);
    Seconds(2.6);
    EXPECT_NEAR(GateZ("Gate1"), 0.0f, 0.01f);
    EXPECT_NEAR(GateZ("Gate2"), 0.0f, 0.01f);
}

TEST_F(ZonesTest, HornHeldInsideTheZoneEarnsOnceAndTheExitCostsNothing) {
    extraContent = BuildHornZone;
    OpenLevel();
    HandBack();
    MoveFrontTo(10);
    MoveFrontTo(20);
    EXPECT_EQ(gm().TotalXP, 0);
    gm().HornAction(true);
    Frames(3);
    EXPECT_EQ(gm().TotalXP, 250);
    EXPECT_EQ(TextOf("msgText"), "+250XP Horn at the crossing") << "the banner says why";
    EXPECT_EQ(gm().msgText->color, kWhite);
    EXPECT_FALSE(Obj("HornZoneMain")->activeSelf());
    gm().HornAction(false);
    MoveFrontTo(40);
    EXPECT_EQ(gm().TotalXP, 250);
}

TEST_F(ZonesTest, LeavingTheZoneSilentCostsAHundredButNeverGoesBelowZero) {
    extraContent = BuildHornZone;
    OpenLevel();
    HandBack();
    gm().TotalXP = 60;
    gm().HornAction(true);  // a press before the zone does not count
    Frames(1);
    gm().HornAction(false);
    MoveFrontTo(10);
    MoveFrontTo(20);
    MoveFrontTo(40);
    EXPECT_EQ(gm().TotalXP, 0);
    EXPECT_EQ(TextOf("msgText"), "-100XP No horn at the crossing") << "the banner says why";
    EXPECT_EQ(gm().msgText->color, kRed);
    EXPECT_FALSE(Obj("HornZoneMain")->activeSelf());
}

// A signal whose penalty zone lies at z 20.
void BuildSignal() {
    GameObject* post = GameObject::Create("Signal");
    auto* signal = post->AddComponent<game::Signal>();
    signal->RedLight = GameObject::Create("RedLight", post->transform());
    signal->GreenLight = GameObject::Create("GreenLight", post->transform());
    signal->Gate = GameObject::Create("SignalGate", post->transform());
    signal->Gate->transform()->SetLocalEulerAngles({0, 0, 90});
    GameObject* zone = LevelTest::TriggerAt("FineZone", 20);
    zone->AddComponent<game::FineTrigger>();
    zone->SetActive(false);
    signal->FineTrigger = zone;
}

TEST_F(ZonesTest, ARedSignalPunishesOnceEvenWhenItTurnsRedAgain) {
    extraContent = BuildSignal;
    OpenLevel();
    HandBack();
    EXPECT_FALSE(Shown("RedLight"));
    gm().TotalXP = 150;

    Obj("Signal")->SendMessage("Stop");
    EXPECT_TRUE(Shown("RedLight"));
    EXPECT_FALSE(Shown("GreenLight"));
    EXPECT_TRUE(Shown("FineZone"));
    Seconds(5.1);
    EXPECT_NEAR(GateZ("SignalGate"), 0.0f, 0.01f);

    MoveFrontTo(20);
    EXPECT_EQ(gm().TotalXP, 50);
    EXPECT_EQ(CountLogged("SignalCrossed"), 1);
    EXPECT_EQ(TextOf("msgText"), "Signal Crossed \"-100XP");
    EXPECT_EQ(gm().msgText->color, kRed);
    MoveFrontTo(40);

    Obj("Signal")->SendMessage("Go");
    EXPECT_FALSE(Shown("RedLight"));
    EXPECT_TRUE(Shown("GreenLight"));
    EXPECT_FALSE(Shown("FineZone"));
    Seconds(5.1);
    EXPECT_NEAR(GateZ("SignalGate"), 90.0f, 0.01f);

    Obj("Signal")->SendMessage("Stop");
    MoveFrontTo(0);
    MoveFrontTo(20);
    MoveFrontTo(40);
    EXPECT_EQ(gm().TotalXP, 50);
    EXPECT_EQ(CountLogged("SignalCrossed"), 1);
}

TEST_F(ZonesTest, AGreenSignalLetsTheTrainPass) {
    extraContent = BuildSignal;
    OpenLevel();
    HandBack();
    gm().TotalXP = 150;
    MoveFrontTo(20);
    MoveFrontTo(40);
    EXPECT_EQ(gm().TotalXP, 150);
    EXPECT_FALSE(Logged("SignalCrossed"));
}

}  // namespace
}  // namespace level_test
