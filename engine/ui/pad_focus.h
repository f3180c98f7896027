#pragma once
// A game controller working the screens: a visible focus ring on one widget that a finger could
// press, moved by the d-pad or the left stick to the nearest widget in that direction; A presses
// the focused widget as a finger would (a press on its centre while A is held), B is the back key
// (Escape). Runs in the UI's input hook, after the pointer routing.
//
// The keyboard works the same ring: the arrow keys move it (unless the driving keys hold them),
// Return or the keypad's Enter press, and Escape already is the back key.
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
    // The arrow keys drive something else this frame and the next (the throttle and points).
    static void ClaimArrowKeys();

    // The widget the focus goes to when the page holding it opens, rather than the topmost one:
    // a screen's main button ("Play") or a question's safe answer ("No", "Cancel"), so a few
    // quick presses never land on "Exit" or "Yes".
    static void PreferOnOpen(GameObject* widget);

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
