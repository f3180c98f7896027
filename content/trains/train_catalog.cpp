#include "content/trains/train_catalog.h"

#include <algorithm>

#include "contract/train_table.h"

namespace content {

namespace {
// The light trains pull with half the torque and top out lower; the heavy ones carry more mass,
// so that they feel as weighty as they pull. Filling the shed takes many levels and replays.
std::vector<TrainSpec> BuiltIn() {
    return {
        {1, "Train1", true, 80, 2, 18, 11, {0.72f, 0.10f, 0.08f, 1}, {0.95f, 0.75f, 0.12f, 1}, {0.62f, 0.12f, 0.10f, 1}, 0,
         0, "TS_NAME_1", "RED ARROW"},
        {2, "Train2", true, 90, 2, 18, 11, {0.10f, 0.38f, 0.22f, 1}, {0.92f, 0.88f, 0.70f, 1}, {0.12f, 0.34f, 0.22f, 1}, 1,
         3000, "TS_NAME_2", "GREEN VALLEY"},
        {3, "Train3", false, 100, 2, 30, 20, {0.14f, 0.26f, 0.62f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.75f, 0.76f, 0.80f, 1}, 2,
         6000, "TS_NAME_3", "BLUE COMET"},
        {4, "Train4", false, 110, 2, 30, 20, {0.86f, 0.48f, 0.08f, 1}, {0.15f, 0.15f, 0.16f, 1}, {0.30f, 0.30f, 0.34f, 1}, 0,
         10000, "TS_NAME_4", "DESERT STAR"},
        {5, "Train5", false, 115, 2, 30, 20, {0.45f, 0.12f, 0.45f, 1}, {0.90f, 0.82f, 0.30f, 1}, {0.82f, 0.80f, 0.72f, 1}, 1,
         15000, "TS_NAME_5", "ROYAL PURPLE"},
        {6, "Train6", false, 120, 2, 30, 20, {0.85f, 0.85f, 0.88f, 1}, {0.80f, 0.08f, 0.10f, 1}, {0.85f, 0.85f, 0.88f, 1}, 2,
         22000, "TS_NAME_6", "SILVER BULLET"},
    };
}

std::vector<TrainSpec>& catalog() {
    static std::vector<TrainSpec> trains = BuiltIn();
    return trains;
}
}  // namespace

const std::vector<TrainSpec>& Trains() { return catalog(); }

int TrainCount() { return static_cast<int>(catalog().size()); }

const TrainSpec& Train(int number) {
    static const TrainSpec none{};
    if (catalog().empty()) return none;
    return catalog()[size_t(std::clamp(number, 1, TrainCount()) - 1)];
}

void UseTrainCatalog(std::vector<TrainSpec> trains) {
    for (size_t i = 0; i < trains.size(); ++i) trains[i].number = int(i) + 1;
    catalog() = std::move(trains);
}

void UseBuiltInTrains() { catalog() = BuiltIn(); }

void PublishTrainTable() {
    std::vector<contract::TrainFacts> facts;
    for (const TrainSpec& s : catalog()) facts.push_back({s.number, s.light, s.price});
    contract::TrainTable::Install(std::move(facts));
}

}  // namespace content
