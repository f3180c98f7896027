#pragma once
// The free-gift button of the map and the level-complete screen. The timed gift's countdown is a
// persistent object of its own (`FreeGiftCountDown::instance`, set when it starts); without it
// the button hides and does nothing, so the screens need nothing of it to be built.
//
// A press while the gift is won shows `Panel` (whose claim button pays), restarts the countdown
// and pops the claim button in; on the map the press goes through the map's showfreegift().
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/text.h"

namespace game {

class FreeGiftButton : public engine::MonoBehaviour {
    RR_COMPONENT(FreeGiftButton, engine::MonoBehaviour)
public:
    engine::Handle<engine::GameObject> Panel;
    engine::Handle<engine::GameObject> PanelChild;
    engine::Handle<engine::GameObject> ClaimButton;
    // Receives "showfreegift" instead of the button's own handling when set (the map).
    engine::Handle<engine::GameObject> Receiver;
    // Shows the countdown, or the ready caption once the gift is won.
    engine::Handle<engine::Text> Caption;
    std::string ReadyCaption = "FREE GIFT!";
    // The face hidden while no countdown runs.
    engine::Handle<engine::GameObject> Face;

    void Update() override;
    void Press();

    // The running countdown and its state; false, "" and nothing without one.
    static bool CountdownPresent();
    static bool GiftWon();
    static std::string TimeLeft();
    static void RestartCountdown();
    // The panel of a won gift: shown, its claim button popping in, its child shaken.
    static void ShowPanel(engine::GameObject* panel, engine::GameObject* claim, engine::GameObject* child);
};

}  // namespace game
