#pragma once
// A short line over the screen that answers a tap which cannot do what it asks (too few coins,
// a locked level, a gift still counting down), gone after a moment. The text is already in the
// player's language; the line is "ScreenMessageText", so scenarios read it among the texts.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/text.h"

namespace game {

class ScreenMessage : public engine::MonoBehaviour {
    RR_COMPONENT(ScreenMessage, engine::MonoBehaviour)
public:
    float left = 0;  // seconds of real time until it hides
    engine::Handle<engine::Text> line;

    static constexpr float kSeconds = 2.5f;
    // Shows `text` (made in the open scene on first use), replacing a message still shown.
    static void Show(const std::string& text);

    void Update() override;
};

}  // namespace game
