#pragma once
// The player trains: their look, their top speed, how they are made up, their showroom name and
// their price. This list is the one source of the trains: the showroom, the level's train shed
// and the game's train table (contract/train_table.h, published at start) all follow it, so a
// new train is one more entry here (its model is built from the entry).
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace content {

struct TrainSpec {
    int number = 1;           // 1 up, as the stored "SelTrain" counts them
    std::string name;         // the root object's name under "PlayerTrains"
    bool light = true;        // power 40, speed factor 4.5 (the heavy ones: 80 and 5)
    float MaxSpeed = 80;      // display units
    int coaches = 2;
    float bodyMass = 18;      // the engine body; the coaches weigh in as well
    float coachMass = 11;
    glm::vec4 paint{0.7f, 0.1f, 0.08f, 1};
    glm::vec4 trim{0.95f, 0.75f, 0.12f, 1};
    glm::vec4 coachPaint{0.2f, 0.35f, 0.6f, 1};
    int style = 0;            // 0 hood diesel, 1 cab-forward electric, 2 streamlined railcar
    int price = 0;            // coins in the showroom; the first train is owned from the start
    std::string titleKey;     // the showroom title's key in the language table
    std::string title;        // and its text when the table has no entry
};

// The trains in number order (entry number - 1).
const std::vector<TrainSpec>& Trains();
int TrainCount();
// Clamped to 1..TrainCount().
const TrainSpec& Train(int number);

// Replaces the list (a content pack, a test's fixture); entries are renumbered 1, 2, ... in
// order. Publish it afterwards for the game to follow. UseBuiltInTrains() puts the shipped
// six back.
void UseTrainCatalog(std::vector<TrainSpec> trains);
void UseBuiltInTrains();
// Hands the game what it needs of the list (count, light or heavy, price).
void PublishTrainTable();

// Layers the trains' parts lie on: the bodies and wheels on 8 (they only meet other trains and
// the ground under the line), the front collider and everything a trigger must see on 0.
constexpr int kTrainLayer = 8;

}  // namespace content
