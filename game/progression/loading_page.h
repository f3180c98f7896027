#pragma once
// The loading screen every level is entered through: a bar filling in 100 steps, a tip, then
// the scene named by LevelToGO.
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class loadingpage : public engine::MonoBehaviour {
    RR_COMPONENT(loadingpage, engine::MonoBehaviour)
public:
    // Kept across scenes; every way into a level writes it first.
    static inline std::string LevelToGO = "Menu";

    engine::Handle<engine::Image> Bar;
    int value = 0;
    engine::Handle<engine::Text> infotext;
    std::vector<std::string> infoMsgs;  // not used

    // The three tips; shown through the language table when it has them.
    static const std::vector<std::string>& Tips();

    void Start() override;

private:
    engine::Routine Counter();
};

}  // namespace game
