#pragma once
// What one drive of a level did, kept for the review after it: the train's state sampled at a
// fixed rate along the line, and every event with its place, time and XP. A plain record with
// no engine objects in it, so the result screens, the scenario report and the replay files can
// all read it after the level scene has closed.
//
// Distances are metres along the level's line from its start, as the level file measures
// them; times are game seconds since the level started; speeds and limits in display units.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

struct RunSample {
    float t = 0;
    float distance = 0;  // of the train's front
    float speed = 0;
    int limit = 0;       // the speed limit in force
    float throttle = 0;  // 0 to 1
    bool brake = false;
};

enum class RunEventKind : int {
    Checkpoint = 0,    // xp: given or cost; speed and limit as judged
    HornZone = 1,      // ok: sounded
    Signal = 2,        // ok: passed without a penalty
    StationStop = 3,   // station, offset, dwell
    StationMissed = 4, // station
    SavePoint = 5,     // reached
    Restart = 6,       // the run resumed from the save point
    Crash = 7,         // failure: the FailType number
    Failure = 8,       // the level ended failed (failure says why)
    Complete = 9,      // the level ended complete
};

struct RunEvent {
    RunEventKind kind = RunEventKind::Checkpoint;
    float t = 0;
    float distance = 0;
    int xp = 0;         // the amount the rule gave (+) or charged (-)
    int xpApplied = 0;  // what it changed the total by (a penalty never takes it below 0)
    bool ok = true;     // kept the rule (within the limit, horn sounded, signal not run, ...)
    int speed = 0;      // checkpoints: displayed speed when judged
    int limit = 0;      // checkpoints: the limit it was judged against
    int station = -1;   // index into RunRecord::stations
    float offset = 0;   // station stops: metres of the front past the mark (negative: short of it)
    float dwell = -1;   // station stops: seconds standing (-1 while still standing)
    int failure = -1;   // crash and failure: the FailType number
};

struct RunStation {
    std::string name;
    float mark = 0;  // distance of the stopping mark (the stop board)
};

// One thing the review names as having cost the run.
struct RunLoss {
    size_t event = 0;  // index into RunRecord::events
    int xp = 0;        // the XP it cost (0 for a stop off its mark, which costs none)
    float metres = 0;  // how far off the mark a stop was
};

struct RunRecord {
    int level = 0;
    int train = 0;
    float lineLength = 0;
    float interval = 0.1f;  // seconds between samples (doubles when the samples would outgrow their room)
    std::vector<RunSample> samples;
    std::vector<RunEvent> events;
    std::vector<RunStation> stations;
    size_t eventsDropped = 0;
    bool ended = false;
    bool complete = false;
    int totalXP = 0;
    int stars = 0;

    // A stop counts as off its mark beyond this many metres.
    static constexpr float kStopTolerance = 5.0f;

    // Empties the record and makes room for `samples` samples and `events` events, so that
    // recording allocates nothing afterwards.
    void Begin(float sampleInterval, size_t samples, size_t events);
    // Adds a sample; when the room is full every other sample goes and the interval doubles,
    // so a run of any length fits the room it was given.
    void AddSample(const RunSample& s);
    // Adds an event; beyond the room it is counted in eventsDropped instead. Returns the index
    // or -1.
    int AddEvent(const RunEvent& e);
    // The last unfinished stop (dwell still -1), or null.
    RunEvent* OpenStop();

    // What cost the run, biggest first: every event that cost XP, by the XP it cost, then every
    // stop more than kStopTolerance off its mark, by the metres. At most `n`.
    std::vector<RunLoss> BiggestLosses(size_t n = 3) const;
    // Distance travelled over the limit (metres) and the most over it (display units).
    float OverspeedDistance() const;
    float MaxOverspeed() const;
    // The furthest the front got along the line.
    float FurthestDistance() const;
};

// The record of the level played last (kept after its scene has closed), and the one being
// recorded while a level runs.
RunRecord& LastRunRecord();

}  // namespace game
