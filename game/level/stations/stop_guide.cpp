#include "game/level/stations/stop_guide.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/review/run_recorder.h"
#include "game/localization/language_handler.h"

namespace game {

RR_REGISTER(StopGuide) {
    r.Field("Hint", &StopGuide::Hint);
    r.Field("Back", &StopGuide::Back);
    r.Field("GoBack", &StopGuide::GoBack);
    r.Field("approach", &StopGuide::approach);
    r.Field("missedShownFor", &StopGuide::missedShownFor);
    r.Field("shown", &StopGuide::shown);
}

namespace {

constexpr glm::vec4 kGuideWhite{1, 1, 1, 1};
constexpr glm::vec4 kGreen{0.35f, 1.0f, 0.45f, 1};
constexpr glm::vec4 kGuideYellow{1.0f, 0.85f, 0.2f, 1};
constexpr glm::vec4 kGuideRed{1.0f, 0.25f, 0.2f, 1};
// A train slower than this stands: it has stopped where it is.
constexpr float kHalted = 1.0f;
// Further off the line's axis than this, the front is on another track.
constexpr float kOffLine = 6.0f;

}  // namespace

void StopGuide::AddStop(ParkingSpot* spot, const glm::vec3& board, const glm::vec3& forward, float half, float platformStart,
                        float platformEnd) {
    Stop s;
    s.spot = spot;
    s.board = board;
    s.forward = glm::normalize(glm::vec3(forward.x, 0, forward.z));
    s.half = half;
    s.platformStart = platformStart;
    s.platformEnd = platformEnd;
    stops.push_back(s);
}

StopGuide::Say StopGuide::SayFor(const Stop& stop, float along, float speed) {
    if (along > stop.platformEnd) return Say::Missed;
    if (along > stop.half) return speed < kHalted ? Say::Missed : Say::Nothing;
    if (along >= -stop.half) return Say::Here;
    if (speed < kHalted && along >= stop.platformStart) return Say::MoveUp;
    return Say::Distance;
}

int StopGuide::RoundedDistance(float metres) {
    const float m = std::max(metres, 0.0f);
    if (m < 100) return int(std::lround(m));
    return int(std::lround(m / 10.0f)) * 10;
}

std::string StopGuide::Localized(const std::string& key, const std::string& fallback, const std::string& arg) {
    std::string text = LanguageHandler::HasTable() ? LanguageHandler::GetCurrentLanguageText(key) : std::string();
    if (text.empty()) text = fallback;
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

engine::GameObject* StopGuide::front() {
    EngineController* gm = EngineController::instance.get();
    engine::GameObject* train = gm ? gm->TrainOnTrack.get() : nullptr;
    if (train != train_.get() || !front_) {
        // A fresh train (the restart from a save point): what was said to the old one is over.
        if (train != train_.get()) {
            missedUntil_ = -1;
            offerBack_ = false;
        }
        train_ = train;
        front_ = nullptr;
        if (train)
            for (engine::Transform* t : train->GetComponentsInChildren<engine::Transform>(true))
                if (t->gameObject()->name == "EngineCollider") {
                    front_ = t->gameObject();
                    break;
                }
    }
    return front_.get();
}

void StopGuide::show(const std::string& text, const glm::vec4& color) {
    shown = text;
    engine::Text* t = Hint.get();
    if (!t) return;
    engine::GameObject* shownObject = Back ? Back.get() : t->gameObject();
    if (text.empty()) {
        if (shownObject->activeSelf()) shownObject->SetActive(false);
        return;
    }
    t->text = text;
    t->color = color;
    if (!shownObject->activeSelf()) shownObject->SetActive(true);
}

void StopGuide::missed(Stop& stop) {
    stop.missed = true;
    missedUntil_ = engine::Time::timeAsDouble() + missedShownFor;
    engine::Debug::Log("Station missed");
    if (ParkingSpot* spot = stop.spot.get()) RunRecorder::StationMissed(spot->gameObject());
    // The run cannot be finished from here: the way back is offered at once.
    offerBack_ = true;
}

void StopGuide::offer(bool show) {
    engine::GameObject* b = GoBack.get();
    if (b && b->activeSelf() != show) b->SetActive(show);
}

void StopGuide::Update() {
    EngineController* gm = EngineController::instance.isLive() ? EngineController::instance.get() : nullptr;
    engine::GameObject* f = gm ? front() : nullptr;
    if (!gm || !f || gm->State == Gamestate::LevelCompleted || gm->State == Gamestate::LevelFailed || gm->inAction) {
        show({}, kGuideWhite);
        offer(false);
        return;
    }
    const float speed = gm->Scon ? gm->Scon->CurSpeed : 0.0f;
    const glm::vec3 p = f->transform()->position();

    Stop* nearest = nullptr;
    float nearestAlong = 0;
    for (Stop& s : stops) {
        ParkingSpot* spot = s.spot.get();
        if (!spot || !spot->gameObject()->activeInHierarchy()) continue;
        const glm::vec3 d = p - s.board;
        const float along = glm::dot(glm::vec3(d.x, 0, d.z), s.forward);
        const glm::vec3 side = glm::vec3(d.x, 0, d.z) - s.forward * along;
        const bool onLine = glm::length(side) <= kOffLine && along >= -approach - 50;
        const float last = s.lastAlong;
        s.lastAlong = onLine ? along : -1e9f;
        if (!onLine) continue;
        // A train back before the stopping area (the restart from a save point) is guided again.
        if (s.missed && along < -s.half) s.missed = false;
        if (s.missed || along < -approach) continue;
        const Say say = SayFor(s, along, speed);
        if (say == Say::Missed) {
            // Only a front that came here along this line: a train set down beyond is no miss.
            if (last > -1e8f && last <= s.platformEnd + 5) missed(s);
            continue;
        }
        if (!nearest || along > nearestAlong) {
            nearest = &s;
            nearestAlong = along;
        }
    }

    offer(offerBack_ && gm->SavePoint);
    if (engine::Time::timeAsDouble() < missedUntil_) {
        show(Localized("HudStationMissed", "Station missed"), kGuideRed);
        return;
    }
    if (!nearest) {
        show({}, kGuideWhite);
        return;
    }
    switch (SayFor(*nearest, nearestAlong, speed)) {
        case Say::Here: show(Localized("HudStopHere", "Stop here"), kGreen); break;
        case Say::MoveUp: show(Localized("HudMoveUp", "Move up to the board"), kGuideYellow); break;
        case Say::Distance:
            show(Localized("HudStopIn", "Stop in {0} m", std::to_string(RoundedDistance(-nearestAlong))), kGuideWhite);
            break;
        default: show({}, kGuideWhite); break;
    }
}

}  // namespace game
