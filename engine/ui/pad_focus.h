#pragma once
// A game controller working the screens: a visible focus ring on one widget that a finger could
// press, moved by the d-pad or the left stick to the nearest widget in that direction; A presses
// the focused widget as a finger would (a press on its centre while A is held), B is the back key
// (Escape). Runs in the UI's input hook, after the pointer routing.
//
// A scene that gives the pad other work (the driving controls) claims it frame by frame; while
// claimed the focus neither moves, presses nor shows.
#include "engine/core/game_object.h"

namespace engine {

class PadFocus {
public:
    // The pad drives something else this frame and the next.
    static void Claim();
    static bool claimed();

    // The widget in focus, or null; whether the ring shows (after the pad was last used and
    // until the pointer is).
    static GameObject* focused();
    static bool visible();

    // One frame (the UI hook calls it).
    static void Process();
    // Draws the ring on top of every canvas (UI::Install adds it).
    static void InstallOverlay();
    static void RemoveOverlay();
    // Forgets the focus and any press in progress.
    static void Reset();
};

}  // namespace engine
