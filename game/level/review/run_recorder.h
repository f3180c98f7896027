#pragma once
// On "GameManager": records the drive into the run record (game/level/review/run_record.h).
// Each physics step it follows the front of the train along the line and, at the record's
// rate, samples speed, limit, throttle and brake; the triggers along the line report their
// events to it as they judge them, and it notices for itself what the level controller's state
// shows (a save point reached, a restart, a crash).
//
// The level's builder describes the line to it (which track segment lies where along the line)
// and where the stations' marks, the signals and the save points stand. Once the level has
// started nothing here allocates: the record's room is made when it starts.
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/transform.h"
#include "engine/physics/rail_train.h"
#include "engine/physics/track.h"
#include "game/level/review/run_record.h"

namespace game {

class ParkingSpot;

class RunRecorder : public engine::MonoBehaviour {
    RR_COMPONENT(RunRecorder, engine::MonoBehaviour)
public:
    // The line: each segment with the line distance of its start.
    struct Piece {
        engine::Handle<engine::TrackSegment> segment;
        float start = 0;
    };
    struct Station {
        engine::Handle<engine::GameObject> spot;  // the parking spot's object
        std::string name;
        float mark = 0;
    };
    struct SignalMark {
        engine::Handle<engine::GameObject> redLight;
        float at = 0;
        bool passed = false;
    };

    std::vector<Piece> line;
    std::vector<Station> stations;
    std::vector<SignalMark> signals;
    float lineLength = 0;
    float sampleInterval = 0.1f;  // seconds of game time between samples
    // The front's distance now, and the samples so far (for scenario conditions).
    float distance = 0;
    int samples = 0;

    void AddPiece(engine::TrackSegment* segment, float start);
    void AddStation(engine::GameObject* spot, const std::string& name, float mark);
    void AddSignal(engine::GameObject* redLight, float at);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The recorder of the level now running, or null.
    static RunRecorder* Live();

    // Reports from the line, each made just before its XP is scored (`xp` the rule's amount).
    static void Checkpoint(int speed, int limit, int xp);
    static void HornZone(bool sounded, int xp);
    static void SignalRun(int xp);
    static void StationStop(engine::GameObject* spot);
    static void StationMissed(engine::GameObject* spot);
    // The level ended (its result scene is being loaded).
    static void Ended(bool complete);

private:
    float frontDistance();
    RunEvent eventNow(RunEventKind kind, int xp);
    int stationOf(engine::GameObject* spot) const;
    void note(const RunEvent& e) { LastRunRecord().AddEvent(e); }
    void finish(bool complete);
    float now() const;

    double start_ = 0;
    double nextSample_ = 0;
    engine::Handle<engine::GameObject> train_;
    engine::Handle<engine::RailTrain> rail_;
    engine::Handle<engine::Transform> front_;
    float frontOffset_ = 0;
    size_t hint_ = 0;
    engine::Handle<engine::Transform> savePoint_;
    int lastState_ = 0;
    bool running_ = false;
    bool haveTrain_ = false;
    bool restarted_ = false;
};

}  // namespace game
