#include "game/level/train/train_self_controll.h"

#include <glm/glm.hpp>

#include "contract/train_table.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/stations/door_relays.h"
#include "game/level/train/move_train.h"
#include "game/level/train/train_sound.h"
#include "game/scenery/number_format.h"

namespace game {

RR_REGISTER(TrainSelfControll) {
    r.Field("CurSpeed", &TrainSelfControll::CurSpeed);
    r.Field("MaxSpeed", &TrainSelfControll::MaxSpeed);
    r.Field("engineRb", &TrainSelfControll::engineRb);
    r.Field("AccelHelp", &TrainSelfControll::AccelHelp);
    r.Field("BreakHelp", &TrainSelfControll::BreakHelp);
    r.Field("TurnHelp", &TrainSelfControll::TurnHelp);
    r.Field("CanShowHelp", &TrainSelfControll::CanShowHelp);
    r.Field("EngineSource", &TrainSelfControll::EngineSource);
    r.Op("TrackTheSpeed", &TrainSelfControll::TrackTheSpeed);
    r.Op("OpenAllDoors", &TrainSelfControll::OpenAllDoors);
    r.Op("CloseAllDoors", &TrainSelfControll::CloseAllDoors);
    r.Op("DropThem", &TrainSelfControll::DropThem);
    r.Op("AccelHelper3D", &TrainSelfControll::AccelHelper3D);
    r.Op("BreakHelper3D", &TrainSelfControll::BreakHelper3D);
    r.Op("TurnHelper3D", &TrainSelfControll::TurnHelper3D);
}

namespace {

struct SoundBand {
    float below;
    float pitch;
    float volume;
};
constexpr SoundBand kBands[] = {{30, 0.6f, 0.3f}, {60, 0.8f, 0.5f}, {122, 1.0f, 0.8f}};
constexpr SoundBand kTopBand{0, 1.1f, 1.0f};
constexpr float kRollingFrom = 5;

const SoundBand& BandFor(float speed) {
    for (const SoundBand& b : kBands)
        if (speed < b.below) return b;
    return kTopBand;
}

void ShowHelper(const engine::Handle<engine::GameObject>& arrow, bool canShow, bool enable) {
    if (canShow && arrow) arrow->SetActive(enable);
}

}  // namespace

float TrainSelfControll::SpeedFactor(int selTrain) { return contract::TrainTable::Get(selTrain).light ? 4.5f : 5.0f; }

void TrainSelfControll::Awake() {
    instance = this;
    for (MoveTrain* wheel : gameObject()->GetComponentsInChildren<MoveTrain>(true)) wheel->Scont = this;
}

void TrainSelfControll::Start() {
    engine::Debug::Log("MaxSpeed " + FormatGeneral(MaxSpeed));
    InvokeRepeating("TrackTheSpeed", 2, 1);
}

void TrainSelfControll::Update() {
    if (!engineRb) return;
    CurSpeed = glm::length(engineRb->velocity()) * SpeedFactor(engine::PlayerPrefs::GetInt("SelTrain"));
}

void TrainSelfControll::TrackTheSpeed() {
    if (EngineController* gm = EngineController::instance.get(); gm && gm->inAction) return;
    // A train carries one sound: the latest one awake, when it rides on this train, saves a walk
    // over all the train's objects each second.
    TrainSound* sound = TrainSound::instance.get();
    if (!sound || !sound->transform()->IsChildOf(transform())) {
        sound = gameObject()->GetComponentInChildren<TrainSound>(true);
        if (!sound) sound = TrainSound::instance.get();
    }
    if (!sound || sound->Sources.size() < 2 || !sound->Sources[1]) return;
    engine::AudioSource* rolling = sound->Sources[1].get();
    if (CurSpeed < kRollingFrom) {
        if (rolling->isPlaying()) sound->StopMovingSound();
        return;
    }
    if (!rolling->isPlaying()) sound->StartMovingSound();
    const SoundBand& band = BandFor(CurSpeed);
    rolling->pitch = band.pitch;
    rolling->volume = band.volume;
}

void TrainSelfControll::OpenAllDoors() { door_relays::OpenAllDoors(gameObject()); }
void TrainSelfControll::CloseAllDoors() { door_relays::CloseAllDoors(gameObject()); }
void TrainSelfControll::DropThem() { door_relays::DropThem(gameObject()); }

void TrainSelfControll::AccelHelper3D(bool enable) { ShowHelper(AccelHelp, CanShowHelp, enable); }
void TrainSelfControll::BreakHelper3D(bool enable) { ShowHelper(BreakHelp, CanShowHelp, enable); }
void TrainSelfControll::TurnHelper3D(bool enable) { ShowHelper(TurnHelp, CanShowHelp, enable); }

}  // namespace game
