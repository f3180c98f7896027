#pragma once
#include <string>

namespace content {
inline const std::string kTrainSelectionScene = "TrainSelection";
// The showroom: the six trains on a turntable under the orbiting camera, each with its title,
// facts panel (top speed, power, cars) and price; buy, continue, free coins and back.
void BuildTrainSelectionScene();
}  // namespace content
