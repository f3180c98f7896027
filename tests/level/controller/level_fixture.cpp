#include "level_fixture.h"

#include <algorithm>

#include "content/trains/train_catalog.h"
#include "engine/anim/camera_path.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/cameras/camera_manager.h"
#include "game/level/hazards/check_collisions.h"
#include "game/level/train/train_self_controll.h"
#include "game/level/zones/engine_collision.h"
#include "game/progression/objective_pop_up.h"

namespace level_test {

using engine::GameObject;

void LevelTest::SetUp() {
    engine::Debug::SetEchoToStderr(false);
    engine::World::Get().Reset();
    engine::SceneManager::ClearBuild();
    engine::Time::SetTimeScale(1);
    engine::Time::SetRealtimeFromFrames(true);
    engine::Physics::Install();
    engine::PlayerPrefs::DeleteAll();
    game::EngineController::instance.Clear();
    game::Timer::instance.Clear();
    game::ObjectivePopUp::instance.Clear();
    game::EngineController::mouseOverUI = false;
    log_.clear();
    listener_ = engine::Debug::AddListener([this](const engine::LogLine& l) { log_.push_back(l.text); });
}

void LevelTest::TearDown() {
    engine::Debug::RemoveListener(listener_);
    engine::World::Get().Reset();
    engine::SceneManager::ClearBuild();
    engine::Time::SetTimeScale(1);
    engine::Time::SetRealtimeFromFrames(false);
    engine::PlayerPrefs::DeleteAll();
    engine::Debug::SetEchoToStderr(true);
}

void LevelTest::OpenLevel(const LevelSetup& setup) {
    setup_ = setup;
    content::PublishTrainTable();  // which trains are light, as at start
    if (setup.selTrain > 0) engine::PlayerPrefs::SetInt("SelTrain", setup.selTrain);
    const std::string levelName = "Level" + std::to_string(setup.level);
    engine::SceneManager::AddToBuild("LevelSelection", [this] {
        auto* pop = GameObject::Create("Objective")->AddComponent<game::ObjectivePopUp>();
        const size_t n = size_t(setup_.level);
        pop->maxXP.assign(n, setup_.maxXp);
        pop->TotalTime.assign(n, 999);
        pop->TotalStops.assign(n, 9);
        pop->TotalTime[n - 1] = setup_.totalTime;
        pop->TotalStops[n - 1] = setup_.stops;
    });
    engine::SceneManager::AddToBuild(levelName, [this] { buildLevel(); });
    for (const char* other : {"Loading", "Menu", "LevelComplete", "LevelFail"})
        engine::SceneManager::AddToBuild(other, [] {});
    engine::SceneManager::LoadScene("LevelSelection");
    Frames(1);
    engine::SceneManager::LoadScene(levelName);
    Frames(1);
    ASSERT_EQ(Scene(), levelName);
}

namespace {

GameObject* Panel(const std::string& name, bool active) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(active);
    return go;
}

engine::Text* TextObject(const std::string& name) { return GameObject::Create(name)->AddComponent<engine::Text>(); }

GameObject* MakeTrain(int number, float maxSpeed, engine::Transform* parent) {
    GameObject* train = GameObject::Create("Train" + std::to_string(number), parent);
    train->SetActive(false);
    auto* scon = train->AddComponent<game::TrainSelfControll>();
    scon->MaxSpeed = maxSpeed;
    auto* cams = train->AddComponent<game::CameraManager>();
    for (const char* path : {"PickupPath", "DropPath"}) {
        GameObject* p = GameObject::Create(path, train->transform());
        auto* anim = p->AddComponent<engine::CameraPathAnimator>();
        anim->points = {{.position = {0, 5, -10}}, {.position = {0, 5, 10}}};
        anim->duration = 3;
        cams->ActionCamAnim.push_back(anim);
    }
    GameObject* front = GameObject::Create("EngineCollider", train->transform());
    front->transform()->SetLocalPosition({0, 1, 0});
    front->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    front->AddComponent<engine::Rigidbody>()->isKinematic = true;
    front->AddComponent<game::EngineCollision>();
    front->AddComponent<game::CheckCollisions>();
    return train;
}

}  // namespace

void LevelTest::buildLevel() {
    GameObject* manager = GameObject::Create("GameManager");
    auto* c = manager->AddComponent<game::EngineController>();
    manager->AddComponent<game::Timer>();
    c->maxXP.assign(size_t(setup_.level), setup_.maxXp);

    c->AccelSlider = GameObject::Create("AccelSlider")->AddComponent<engine::Slider>();
    c->UIControlles = Panel("UIControlles", true);
    c->HUD = Panel("HUD", true);
    c->CamButton = Panel("CamButton", true);
    c->CamBtn = c->CamButton->AddComponent<engine::Image>();
    for (int i = 0; i < 9; ++i) {
        engine::Sprite icon;
        icon.name = "icon" + std::to_string(i);
        c->allCamSprites.push_back(icon);
    }
    c->SpeedLimitText = TextObject("SpeedLimitText");
    c->XPText = TextObject("XPText");
    c->SpeedText = TextObject("SpeedText");
    c->TimerText = TextObject("TimerText");
    c->msgText = TextObject("msgText");
    c->msgText->gameObject()->SetActive(false);
    c->CanvasRef = Panel("CanvasRef", true);
    c->CanvasRef->transform()->SetPosition({640, 600, 0});
    c->PausePanel = Panel("PausePanel", false);
    c->SpotCam = Panel("SpotCam", true);
    c->TurnIndicators = {Panel("LeftIndicator", false), Panel("RightIndicator", false)};
    c->AccelHelp = Panel("AccelHelp", false);
    c->SwipeHelp = Panel("SwipeHelp", false);
    c->BrakeHelp = Panel("BrakeHelp", false);
    c->TurnHelp = Panel("TurnHelp", false);
    c->CameraHelp = Panel("CameraHelp", false);
    c->HornXP = Panel("HornXPPop", false);
    c->SignalHelpr = Panel("SignalHelpr", false);
    c->SavePannel = Panel("SavePannel", true);

    GameObject* trains = GameObject::Create("PlayerTrains");
    for (int i = 1; i <= setup_.trains; ++i) MakeTrain(i, setup_.maxSpeed, trains->transform());

    if (extraContent) extraContent();
}

void LevelTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame(kDt);
}

void LevelTest::Seconds(double s) { Frames(int(s / kDt + 0.5)); }

std::string LevelTest::Scene() const { return engine::SceneManager::GetActiveScene().name; }

bool LevelTest::Logged(const std::string& text) const { return CountLogged(text) > 0; }

int LevelTest::CountLogged(const std::string& text) const {
    return int(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) { return l == text; }));
}

game::EngineController& LevelTest::gm() const { return *game::EngineController::instance.get(); }
game::Timer& LevelTest::timer() const { return *Obj("GameManager")->GetComponent<game::Timer>(); }

GameObject* LevelTest::Obj(const std::string& name) const { return GameObject::FindIncludingInactive(name); }

bool LevelTest::Shown(const std::string& name) const {
    GameObject* go = Obj(name);
    return go && go->activeInHierarchy();
}

std::string LevelTest::TextOf(const std::string& name) const {
    GameObject* go = Obj(name);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
}

GameObject* LevelTest::Front() const {
    engine::Transform* t = Train()->transform()->Find("EngineCollider");
    return t ? t->gameObject() : nullptr;
}

void LevelTest::MoveFrontTo(float z) {
    Train()->transform()->SetPosition({0, 0, z});
    // A frame at 60 Hz does not always hold a 0.02 s physics step; two always do.
    Frames(2);
}

GameObject* LevelTest::TriggerAt(const std::string& name, float z, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition({0, 1, z});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {6, 6, 1};
    box->isTrigger = true;
    return go;
}

void LevelTest::HandBack() {
    gm().FinishAction();
    Frames(1);
}

}  // namespace level_test
