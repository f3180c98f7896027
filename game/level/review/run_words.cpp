#include "game/level/review/run_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/progression/local_text.h"

namespace game {

RunWordLookup ChosenLanguageWords() {
    return [](const std::string& key, const std::string& english) { return LocalText(key, english); };
}

RunWordLookup EnglishWords() {
    return [](const std::string&, const std::string& english) { return english; };
}

std::string RunFormat(std::string text, const std::string& a0, const std::string& a1, const std::string& a2,
                      const std::string& a3) {
    const std::string* args[4] = {&a0, &a1, &a2, &a3};
    for (int i = 0; i < 4; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i]->size()))
            text.replace(at, mark.size(), *args[i]);
    }
    return text;
}

namespace {

std::string Signed(int xp) { return (xp > 0 ? "+" : "") + std::to_string(xp); }

std::string Metres(float m) { return std::to_string(int(std::lround(std::fabs(m)))); }

const RunEvent* StopAt(const RunRecord& r, size_t station) {
    // The last word on a station: its stop, or its miss when it was never stopped at.
    const RunEvent* found = nullptr;
    for (const RunEvent& e : r.events)
        if (e.station == int(station) && (e.kind == RunEventKind::StationStop || e.kind == RunEventKind::StationMissed)) {
            if (!found || e.kind == RunEventKind::StationStop) found = &e;
        }
    return found;
}

}  // namespace

std::string RunDistanceText(float metres, const RunWordLookup& words, int decimals) {
    const long whole = std::lround(std::max(0.0f, metres));
    if (whole < 1000) return RunFormat(words("RV_METRES", "{0} m"), std::to_string(whole));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 3), double(metres) / 1000.0);
    return RunFormat(words("RV_KM", "{0} km"), buf);
}

std::string RunLossText(const RunRecord& record, const RunLoss& loss, const RunWordLookup& words) {
    if (loss.event >= record.events.size()) return {};
    const RunEvent& e = record.events[loss.event];
    const std::string at = RunDistanceText(e.distance, words);
    const std::string xp = Signed(e.xp);
    switch (e.kind) {
        case RunEventKind::HornZone: return RunFormat(words("RV_LOSS_HORN", "Horn zone at {0}: silent, {1} XP"), at, xp);
        case RunEventKind::Checkpoint:
            return RunFormat(words("RV_LOSS_CHECKPOINT", "Checkpoint at {0}: {2} in a {3} limit, {1} XP"), at, xp,
                             std::to_string(e.speed), std::to_string(e.limit));
        case RunEventKind::Signal: return RunFormat(words("RV_LOSS_SIGNAL", "Red signal at {0}: crossed, {1} XP"), at, xp);
        case RunEventKind::StationStop: {
            const std::string name =
                e.station >= 0 && size_t(e.station) < record.stations.size() ? record.stations[size_t(e.station)].name : at;
            return e.offset < 0 ? RunFormat(words("RV_LOSS_SHORT", "{0}: stopped {1} m short of the mark"), name, Metres(e.offset))
                                : RunFormat(words("RV_LOSS_PAST", "{0}: stopped {1} m past the mark"), name, Metres(e.offset));
        }
        default: return RunFormat(words("RV_LOSS_OTHER", "At {0}: {1} XP"), at, xp);
    }
}

std::string RunStopText(const RunRecord& record, size_t station, const RunWordLookup& words) {
    const RunEvent* e = StopAt(record, station);
    if (!e) return words("RV_STOP_NONE", "not reached");
    if (e->kind == RunEventKind::StationMissed) return words("RV_STOP_MISSED", "missed");
    if (std::fabs(e->offset) < 1.0f) return words("RV_STOP_ON", "on the mark");
    return e->offset < 0 ? RunFormat(words("RV_STOP_SHORT", "{0} m short of the mark"), Metres(e->offset))
                         : RunFormat(words("RV_STOP_PAST", "{0} m past the mark"), Metres(e->offset));
}

std::string RunDwellText(const RunRecord& record, size_t station, const RunWordLookup& words) {
    const RunEvent* e = StopAt(record, station);
    if (!e || e->kind != RunEventKind::StationStop || e->dwell < 0) return {};
    return RunFormat(words("RV_SECONDS", "{0} s"), std::to_string(int(std::lround(e->dwell))));
}

}  // namespace game
