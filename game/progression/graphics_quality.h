#pragma once
// The graphics quality drop-down of the settings panel: LOW, MEDIUM or HIGH, kept in the player's
// store and applied to the renderer at once and at every start.
#include "engine/core/mono_behaviour.h"
#include "engine/ui/dropdown.h"

namespace game {

class GraphicsQuality : public engine::MonoBehaviour {
    RR_COMPONENT(GraphicsQuality, engine::MonoBehaviour)
public:
    engine::Handle<engine::Dropdown> dropDownListQuality;

    void SelectQuality();

    void Awake() override;

    // The stored choice, else the `graphics.quality` setting (MEDIUM by default), applied to the
    // renderer; the runtime calls this as it starts.
    static void ApplyStored();
    static constexpr const char* kStoreKey = "GraphicsQuality";
};

}  // namespace game
