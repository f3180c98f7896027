#include "game/level/review/run_record.h"

#include <algorithm>
#include <cmath>

namespace game {

RunRecord& LastRunRecord() {
    static RunRecord record;
    return record;
}

void RunRecord::Begin(float sampleInterval, size_t sampleRoom, size_t eventRoom) {
    interval = sampleInterval;
    samples.clear();
    events.clear();
    samples.reserve(std::max<size_t>(sampleRoom, 16));
    events.reserve(std::max<size_t>(eventRoom, 16));
    eventsDropped = 0;
    ended = false;
    complete = false;
    totalXP = 0;
    stars = 0;
}

void RunRecord::AddSample(const RunSample& s) {
    if (samples.size() == samples.capacity()) {
        // Keep the first and every second after it: the same line, half as finely drawn.
        size_t kept = 0;
        for (size_t i = 0; i < samples.size(); i += 2) samples[kept++] = samples[i];
        samples.resize(kept);
        interval *= 2;
    }
    samples.push_back(s);
}

int RunRecord::AddEvent(const RunEvent& e) {
    if (events.size() == events.capacity()) {
        ++eventsDropped;
        return -1;
    }
    events.push_back(e);
    return int(events.size() - 1);
}

RunEvent* RunRecord::OpenStop() {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == RunEventKind::StationStop) return it->dwell < 0 ? &*it : nullptr;
    return nullptr;
}

std::vector<RunLoss> RunRecord::BiggestLosses(size_t n) const {
    std::vector<RunLoss> losses;
    for (size_t i = 0; i < events.size(); ++i) {
        const RunEvent& e = events[i];
        if (e.xp < 0) losses.push_back({i, e.xp, 0});
        else if (e.kind == RunEventKind::StationStop && std::fabs(e.offset) > kStopTolerance)
            losses.push_back({i, 0, std::fabs(e.offset)});
    }
    // XP first (the most lost first), then stops by how far off; the earlier one on a tie.
    std::stable_sort(losses.begin(), losses.end(), [](const RunLoss& a, const RunLoss& b) {
        if (a.xp != b.xp) return a.xp < b.xp;
        return a.metres > b.metres;
    });
    if (losses.size() > n) losses.resize(n);
    return losses;
}

float RunRecord::OverspeedDistance() const {
    float over = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const RunSample& a = samples[i - 1];
        if (int(a.speed) > a.limit) over += std::max(0.0f, samples[i].distance - a.distance);
    }
    return over;
}

float RunRecord::MaxOverspeed() const {
    float most = 0;
    for (const RunSample& s : samples) most = std::max(most, s.speed - float(s.limit));
    return most;
}

float RunRecord::FurthestDistance() const {
    float far = 0;
    for (const RunSample& s : samples) far = std::max(far, s.distance);
    for (const RunEvent& e : events) far = std::max(far, e.distance);
    return far;
}

}  // namespace game
