#pragma once
// On a train's root: measures the speed of the engine body in display units, follows it with the
// rolling sound, relays the door messages and switches the cab's 3D help arrows.
#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/physics/rigidbody.h"

namespace game {

class TrainSelfControll : public engine::MonoBehaviour {
    RR_COMPONENT(TrainSelfControll, engine::MonoBehaviour)
public:
    float CurSpeed = 0;   // display units
    float MaxSpeed = 20;  // display units
    engine::Handle<engine::Rigidbody> engineRb;
    static inline engine::StaticInstance<TrainSelfControll> instance;
    engine::Handle<engine::GameObject> AccelHelp;
    engine::Handle<engine::GameObject> BreakHelp;
    engine::Handle<engine::GameObject> TurnHelp;
    bool CanShowHelp = false;
    engine::Handle<engine::AudioSource> EngineSource;

    // Display units per engine unit of speed: 4.5 for a light train, 5 for a heavy one
    // (contract::TrainTable; a number outside the table as its nearest end).
    static float SpeedFactor(int selTrain);

    void Awake() override;
    void Start() override;
    void Update() override;

    void TrackTheSpeed();
    void OpenAllDoors();
    void CloseAllDoors();
    void DropThem();
    void AccelHelper3D(bool enable);
    void BreakHelper3D(bool enable);
    void TurnHelper3D(bool enable);
};

}  // namespace game
