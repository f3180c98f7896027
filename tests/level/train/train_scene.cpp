#include "train_scene.h"

#include <algorithm>
#include <cmath>

#include "content/trains/train_catalog.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "game/cameras/camera_manager.h"
#include "game/level/controller/timer.h"
#include "game/level/hazards/check_collisions.h"
#include "game/level/outside/outside_calls.h"
#include "game/progression/objective_pop_up.h"

namespace train_test {

using engine::GameObject;

void TrainLevelTest::SetUp() {
    engine::Debug::SetEchoToStderr(false);
    engine::World::Get().Reset();
    engine::SceneManager::ClearBuild();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Screen::SetSize(1280, 800);
    engine::Time::SetTimeScale(1);
    engine::Time::SetRealtimeFromFrames(true);
    engine::Physics::Install();
    engine::Audio::Install(true);
    static const int inputHook = engine::World::Get().AddHook(engine::FrameHook::Input, [] { engine::Input::BeginFrame(); });
    (void)inputHook;
    // The pointer hook goes behind the input hook, as the runtime orders them.
    engine::UI::Install();
    engine::PlayerPrefs::DeleteAll();
    game::EngineController::instance.Clear();
    game::EngineController::mouseOverUI = false;
    game::TrainSelfControll::instance.Clear();
    game::TrainSound::instance.Clear();
    game::CameraManager::instance.Clear();
    game::ObjectivePopUp::instance.Clear();
    listener_ = engine::Debug::AddListener([this](const engine::LogLine& l) { log.push_back(l); });
}

void TrainLevelTest::TearDown() {
    engine::Debug::RemoveListener(listener_);
    engine::World::Get().Reset();
    engine::SceneManager::ClearBuild();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::Time::SetRealtimeFromFrames(false);
    engine::PlayerPrefs::DeleteAll();
}

void TrainLevelTest::OpenLevel(const std::function<void()>& build, int level, int selTrain) {
    content::PublishTrainTable();  // which trains are light, as at start
    engine::PlayerPrefs::SetInt("SelTrain", selTrain);
    const std::string name = "Level" + std::to_string(level);
    engine::SceneManager::AddToBuild("LevelSelection", [level] {
        auto* table = GameObject::Create("Objective")->AddComponent<game::ObjectivePopUp>();
        table->TotalTime.assign(size_t(level), 900);
        table->TotalStops.assign(size_t(level), 3);
        table->maxXP.assign(size_t(level), 600);
    });
    engine::SceneManager::AddToBuild(name, [this, build] {
        trackObject_ = GameObject::Create("Track");
        trackObject_->AddComponent<engine::TrackGraph>();
        trains_ = GameObject::Create("PlayerTrains");
        GameObject* manager = GameObject::Create("GameManager");
        building_ = manager->AddComponent<game::EngineController>();
        manager->AddComponent<game::Timer>();
        build();
        building_ = nullptr;
    });
    for (const char* other : {"Loading", "Menu", "LevelComplete", "LevelFail", "levelFailed"})
        engine::SceneManager::AddToBuild(other, [] {});
    engine::SceneManager::LoadScene("LevelSelection");
    Frames(1);
    engine::SceneManager::LoadScene(name);
    Frames(1);
    ASSERT_EQ(SceneName(), name);
    ASSERT_NE(gm(), nullptr);
}

engine::TrackGraph* TrainLevelTest::Track() { return trackObject_->GetComponent<engine::TrackGraph>(); }

engine::TrackSegment* TrainLevelTest::Straight(const std::string& name, glm::vec3 from, glm::vec3 to) {
    return Track()->AddStraight(name, from, to);
}

GameObject* TrainLevelTest::Box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

Train& TrainLevelTest::AddPlayerTrain(engine::TrackSegment* segment, float distance, const TrainSpec& spec) {
    train = Train{};
    GameObject* root = GameObject::Create("Train", trains_->transform());
    root->SetActive(false);
    const engine::TrackPose pose = segment->PoseAt(distance);
    root->transform()->SetPositionAndRotation(pose.position, pose.rotation);
    train.root = root;
    train.rail = root->AddComponent<engine::RailTrain>();
    train.rail->startSegment = segment;
    train.rail->startDistance = distance;
    train.scon = root->AddComponent<game::TrainSelfControll>();
    train.scon->MaxSpeed = spec.maxSpeed;
    if (spec.cameras) root->AddComponent<game::CameraManager>();

    GameObject* body = GameObject::Create("Engine", root->transform());
    body->transform()->SetLocalPosition({0, 1.5f, 0});
    train.engine = body->AddComponent<engine::Rigidbody>();
    train.engine->mass = spec.engineMass;
    train.engine->drag = 0;
    auto* hull = body->AddComponent<engine::BoxCollider>();
    hull->size = {2, 1.5f, 6};
    if (spec.crashChecks) body->AddComponent<game::CheckCollisions>();
    train.scon->engineRb = train.engine;

    train.front = GameObject::Create("EngineCollider", body->transform());
    train.front->transform()->SetLocalPosition({0, 0, 3.25f});
    train.front->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 0.5f};

    for (int i = 0; i < spec.wheels; ++i) {
        GameObject* wheel = GameObject::Create("Wheel" + std::to_string(i), root->transform());
        wheel->transform()->SetLocalPosition({0, spec.wheelRadius, 2.0f - 4.0f * float(i) / float(std::max(1, spec.wheels - 1))});
        wheel->AddComponent<engine::Rigidbody>();
        wheel->AddComponent<engine::SphereCollider>()->radius = spec.wheelRadius;
        auto* drive = wheel->AddComponent<game::MoveTrain>();
        drive->CanDrive = true;
        train.wheels.push_back(drive);
    }

    GameObject* speaker = GameObject::Create("Sound", root->transform());
    static const auto hum = engine::AudioClip::Create("test-hum", 1, 8000, std::vector<float>(8000, 0.1f));
    for (int i = 0; i < 2; ++i) {
        auto* source = speaker->AddComponent<engine::AudioSource>();
        source->clip = hum;
        source->loop = true;
        source->playOnAwake = false;
    }
    train.sound = speaker->AddComponent<game::TrainSound>();
    return train;
}

void TrainLevelTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame(kDt);
}

bool TrainLevelTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine::World::Get().Frame(kDt);
    }
    return done();
}

std::string TrainLevelTest::SceneName() { return engine::SceneManager::GetActiveScene().name; }

bool TrainLevelTest::Logged(const std::string& fragment) const { return LogCount(fragment) > 0; }

int TrainLevelTest::LogCount(const std::string& fragment) const {
    return int(std::count_if(log.begin(), log.end(), [&](const engine::LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace train_test
