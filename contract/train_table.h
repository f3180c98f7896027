#pragma once
// What the game needs to know of each player train: how many there are, which are light and
// what each costs. The train catalogue (content/trains/train_catalog.h) is the one source; it
// publishes these facts at start, so the game reads them without knowing the catalogue. Until
// then the table is empty. Main thread only.
#include <vector>

namespace contract {

struct TrainFacts {
    int number = 1;     // 1 up, as the stored "SelTrain" and "TrainStatus<n>" count them
    bool light = true;  // a light train: half the pulling power, speed shown at × 4.5 (else × 5)
    int price = 0;      // coins in the showroom; 0 for a train owned from the start
};

class TrainTable {
public:
    // Replaces the table; entries in train order, numbered 1, 2, 3, ...
    static void Install(std::vector<TrainFacts> trains);
    static int Count();
    static bool Has(int number);
    // Train `number`, a number outside the table taken as its nearest end (0 or less the first
    // train, past the end the last), as the level chooses its train. An empty table answers a
    // light train costing nothing.
    static const TrainFacts& Get(int number);
    static const std::vector<TrainFacts>& All();
};

}  // namespace contract
