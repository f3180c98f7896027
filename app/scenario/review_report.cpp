// The report's "review" section: the summary of the last level's run record (where the drive
// went, every event with its place, time and XP, how each stop went, the biggest losses).
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/scenario/registry.h"
#include "app/scenario/scenario.h"
#include "game/level/review/run_record.h"
#include "game/level/review/run_words.h"

namespace app::scenario {

namespace {

const char* KindName(game::RunEventKind k) {
    switch (k) {
        case game::RunEventKind::Checkpoint: return "checkpoint";
        case game::RunEventKind::HornZone: return "horn_zone";
        case game::RunEventKind::Signal: return "signal";
        case game::RunEventKind::StationStop: return "station_stop";
        case game::RunEventKind::StationMissed: return "station_missed";
        case game::RunEventKind::SavePoint: return "save_point";
        case game::RunEventKind::Restart: return "restart";
        case game::RunEventKind::Crash: return "crash";
        case game::RunEventKind::Failure: return "failure";
        case game::RunEventKind::Complete: return "complete";
    }
    return "?";
}

double Round(double v, double step) { return std::round(v / step) * step; }

nlohmann::json Summary() {
    const game::RunRecord& r = game::LastRunRecord();
    if (r.level == 0 && r.samples.empty() && r.events.empty()) return nullptr;
    const auto words = game::EnglishWords();
    nlohmann::json events = nlohmann::json::array();
    for (const game::RunEvent& e : r.events) {
        nlohmann::json j = {{"kind", KindName(e.kind)}, {"t", Round(e.t, 0.01)}, {"at", Round(e.distance, 0.1)},
                            {"xp", e.xp}, {"xp_applied", e.xpApplied}, {"ok", e.ok}};
        if (e.kind == game::RunEventKind::Checkpoint) {
            j["speed"] = e.speed;
            j["limit"] = e.limit;
        }
        if (e.station >= 0) j["station"] = r.stations[size_t(e.station)].name;
        if (e.kind == game::RunEventKind::StationStop) {
            j["offset"] = Round(e.offset, 0.1);
            j["dwell"] = Round(e.dwell, 0.01);
        }
        if (e.failure >= 0) j["failure"] = e.failure;
        events.push_back(std::move(j));
    }
    nlohmann::json stations = nlohmann::json::array();
    for (size_t i = 0; i < r.stations.size(); ++i) {
        nlohmann::json s = {{"name", r.stations[i].name}, {"mark", Round(r.stations[i].mark, 0.1)},
                            {"text", game::RunStopText(r, i, words)}};
        s["offset"] = nullptr;
        s["dwell"] = nullptr;
        for (const game::RunEvent& e : r.events)
            if (e.kind == game::RunEventKind::StationStop && e.station == int(i)) {
                s["offset"] = Round(e.offset, 0.1);
                s["dwell"] = Round(e.dwell, 0.01);
            }
        stations.push_back(std::move(s));
    }
    nlohmann::json losses = nlohmann::json::array();
    for (const game::RunLoss& l : r.BiggestLosses(3)) {
        const game::RunEvent& e = r.events[l.event];
        losses.push_back({{"kind", KindName(e.kind)}, {"at", Round(e.distance, 0.1)}, {"xp", l.xp},
                          {"metres", Round(l.metres, 0.1)}, {"text", game::RunLossText(r, l, words)}});
    }
    return {{"level", r.level},
            {"train", r.train},
            {"ended", r.ended},
            {"complete", r.complete},
            {"xp", r.totalXP},
            {"stars", r.stars},
            {"line_length", Round(r.lineLength, 0.1)},
            {"distance", Round(r.FurthestDistance(), 0.1)},
            {"duration", r.samples.empty() ? 0.0 : Round(r.samples.back().t, 0.01)},
            {"samples", r.samples.size()},
            {"sample_interval", r.interval},
            {"overspeed_distance", Round(r.OverspeedDistance(), 0.1)},
            {"max_overspeed", Round(r.MaxOverspeed(), 0.1)},
            {"events", std::move(events)},
            {"events_dropped", r.eventsDropped},
            {"stations", std::move(stations)},
            {"losses", std::move(losses)}};
}

}  // namespace

void RegisterReviewReport() { RegisterSection("review", Summary); }

}  // namespace app::scenario
