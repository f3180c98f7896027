#include "game/level/review/run_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"

namespace game {

RR_REGISTER(RunRecorder) {
    r.Field("lineLength", &RunRecorder::lineLength);
    r.Field("sampleInterval", &RunRecorder::sampleInterval);
    r.Field("distance", &RunRecorder::distance);
    r.Field("samples", &RunRecorder::samples);
}

namespace {

engine::Handle<RunRecorder> g_live;

// A train slower than this (display units) stands.
constexpr float kStanding = 1.0f;
// Room for the samples of this many seconds beyond the level's time limit (boardings, stops
// and the crash shot do not count on the clock); a longer run thins its samples out.
constexpr float kSpareSeconds = 300;
constexpr size_t kEventRoom = 1024;

EngineController* RunController() {
    return EngineController::instance.isLive() ? EngineController::instance.get() : nullptr;
}

}  // namespace

void RunRecorder::AddPiece(engine::TrackSegment* segment, float start) { line.push_back({segment, start}); }

void RunRecorder::AddStation(engine::GameObject* spot, const std::string& name, float mark) {
    stations.push_back({spot, name, mark});
}

void RunRecorder::AddSignal(engine::GameObject* redLight, float at) { signals.push_back({redLight, at, false}); }

RunRecorder* RunRecorder::Live() { return g_live.get(); }

float RunRecorder::now() const { return float(engine::Time::timeAsDouble() - start_); }

void RunRecorder::Start() {
    g_live = this;
    RunRecord& rec = LastRunRecord();
    EngineController* gm = RunController();
    const float limit = gm ? float(gm->TotalTime) : 600.0f;
    const float interval = std::max(sampleInterval, 0.02f);
    rec.Begin(interval, size_t((limit + kSpareSeconds) / interval), kEventRoom);
    rec.level = gm ? gm->CurLevel : 0;
    rec.train = gm ? gm->SelectedTrain : 0;
    rec.lineLength = lineLength;
    rec.stations.clear();
    for (const Station& s : stations) rec.stations.push_back({s.name, s.mark});
    start_ = engine::Time::timeAsDouble();
    nextSample_ = 0;
    running_ = true;
    lastState_ = gm ? int(gm->State) : 0;
    distance = frontDistance();
}

float RunRecorder::frontDistance() {
    EngineController* gm = RunController();
    engine::GameObject* train = gm ? gm->TrainOnTrack.get() : nullptr;
    if (!train) return distance;
    if (train != train_.get()) {
        // A new train (the level's start, or the restart from a save point): find its rails and front.
        if (haveTrain_) restarted_ = true;
        haveTrain_ = true;
        train_ = train;
        rail_ = train->GetComponentInChildren<engine::RailTrain>(true);
        front_ = nullptr;
        for (engine::Transform* t : train->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name == "EngineCollider") {
                front_ = t;
                break;
            }
        frontOffset_ = 0;
        hint_ = 0;
    }
    engine::RailTrain* rail = rail_.get();
    engine::TrackSegment* seg = rail && rail->onRails() ? rail->leadSegment() : nullptr;
    if (!seg) return distance;
    if (hint_ >= line.size() || line[hint_].segment.get() != seg) {
        size_t found = line.size();
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i].segment.get() == seg) {
                found = i;
                break;
            }
        if (found == line.size()) return distance;  // a piece of track the line does not know
        hint_ = found;
    }
    const float lead = rail->leadDistance();
    // The front stands a little ahead of the leading wheel; measured along the track there.
    if (engine::Transform* f = front_.get()) {
        const engine::TrackPose pose = seg->PoseAt(lead);
        frontOffset_ = glm::dot(f->position() - pose.position, pose.forward);
    }
    return line[hint_].start + lead + frontOffset_;
}

RunEvent RunRecorder::eventNow(RunEventKind kind, int xp) {
    RunEvent e;
    e.kind = kind;
    e.t = now();
    e.distance = frontDistance();
    e.xp = xp;
    e.ok = xp >= 0;
    EngineController* gm = RunController();
    const int total = gm ? gm->TotalXP : 0;
    e.xpApplied = std::max(0, total + xp) - total;
    return e;
}

int RunRecorder::stationOf(engine::GameObject* spot) const {
    for (size_t i = 0; i < stations.size(); ++i)
        if (stations[i].spot.get() == spot) return int(i);
    return -1;
}

void RunRecorder::FixedUpdate() {
    if (!running_) return;
    EngineController* gm = RunController();
    if (!gm) return;
    const float before = distance;
    distance = frontDistance();
    const float t = now();
    RunRecord& rec = LastRunRecord();
    const float speed = gm->Scon ? gm->Scon->CurSpeed : 0.0f;

    // A restart from the save point put a fresh train on the line.
    if (restarted_) {
        restarted_ = false;
        note(eventNow(RunEventKind::Restart, 0));
    }

    // Signals passed at green (a red one reports its penalty itself).
    for (SignalMark& s : signals) {
        if (s.passed || !(before < s.at && distance >= s.at)) continue;
        s.passed = true;
        engine::GameObject* red = s.redLight.get();
        if (red && red->activeSelf()) continue;
        RunEvent e = eventNow(RunEventKind::Signal, 0);
        e.distance = s.at;
        note(e);
    }

    // A save point taken over, and the restart from one.
    engine::Transform* save = gm->SavePoint.get();
    if (save && save != savePoint_.get()) {
        savePoint_ = save;
        note(eventNow(RunEventKind::SavePoint, 0));
    }

    // A crash shows in the controller's state before its failure screen opens.
    const int state = int(gm->State);
    if (state != lastState_ && gm->State == Gamestate::LevelFailed) {
        RunEvent e = eventNow(RunEventKind::Crash, 0);
        e.ok = false;
        e.failure = int(gm->failTyepe);
        note(e);
    }
    lastState_ = state;

    // The stop now being made: where the front came to rest, and how long the train stood.
    if (RunEvent* stop = rec.OpenStop()) {
        if (gm->inAction && speed >= 0.05f && stop->station >= 0 && size_t(stop->station) < stations.size())
            stop->offset = distance - stations[size_t(stop->station)].mark;
        if (!gm->inAction && speed > kStanding) stop->dwell = t - stop->t;
    }

    if (t + 1e-4f >= float(nextSample_)) {
        rec.AddSample({t, distance, speed, gm->curSpeedLimit, gm->Controls.throttle(), gm->Controls.brake});
        nextSample_ = double(t) + double(rec.interval);
        samples = int(rec.samples.size());
    }
}

void RunRecorder::finish(bool complete) {
    RunRecord& rec = LastRunRecord();
    if (rec.ended) return;
    const float t = now();
    if (RunEvent* stop = rec.OpenStop()) stop->dwell = t - stop->t;
    EngineController* gm = RunController();
    RunEvent e = eventNow(complete ? RunEventKind::Complete : RunEventKind::Failure, 0);
    e.ok = complete;
    if (!complete && gm) e.failure = int(gm->failTyepe);
    note(e);
    rec.ended = true;
    rec.complete = complete;
    if (gm) {
        rec.totalXP = gm->TotalXP;
        rec.stars = gm->LevelStars;
    }
}

void RunRecorder::OnDestroy() {
    if (g_live.get() == this) g_live = nullptr;
    running_ = false;
}

// ---- reports from the line ----

void RunRecorder::Checkpoint(int speed, int limit, int xp) {
    RunRecorder* r = Live();
    if (!r) return;
    RunEvent e = r->eventNow(RunEventKind::Checkpoint, xp);
    e.speed = speed;
    e.limit = limit;
    r->note(e);
}

void RunRecorder::HornZone(bool sounded, int xp) {
    if (RunRecorder* r = Live()) {
        RunEvent e = r->eventNow(RunEventKind::HornZone, xp);
        e.ok = sounded;
        r->note(e);
    }
}

void RunRecorder::SignalRun(int xp) {
    if (RunRecorder* r = Live()) {
        RunEvent e = r->eventNow(RunEventKind::Signal, xp);
        e.ok = false;
        r->note(e);
    }
}

void RunRecorder::StationStop(engine::GameObject* spot) {
    RunRecorder* r = Live();
    if (!r) return;
    RunEvent e = r->eventNow(RunEventKind::StationStop, 0);
    e.station = r->stationOf(spot);
    if (e.station >= 0) e.offset = e.distance - r->stations[size_t(e.station)].mark;
    r->note(e);
}

void RunRecorder::StationMissed(engine::GameObject* spot) {
    RunRecorder* r = Live();
    if (!r) return;
    RunEvent e = r->eventNow(RunEventKind::StationMissed, 0);
    e.ok = false;
    e.station = r->stationOf(spot);
    r->note(e);
}

void RunRecorder::Ended(bool complete) {
    if (RunRecorder* r = Live()) r->finish(complete);
}

}  // namespace game
