#pragma once
// The full-screen placeholder a stand-in shows for an interstitial or a rewarded video: the
// network's name, a countdown, "Skip" while the ad runs and "Close" once it has run its time.
//
// outcome "complete": the ad runs its duration and closes itself as watched to the end;
// "early": it closes itself half-way, as a player who gave up would; anything else ("manual")
// waits for the player's taps on "SdkAdSkip" (closed early) or "SdkAdClose" (after the end).
#include <functional>
#include <string>

#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/ui/text.h"

namespace engine::sdk {

struct AdShow {
    std::string network;  // shown on the panel
    std::string kind = "Interstitial";
    double duration = 3;
    std::string outcome = "complete";
    std::function<void()> onFinished;            // the ad ran to its end (before onClosed)
    std::function<void(bool watched)> onClosed;  // once, when the panel goes away
};

class SdkAdPanel final : public MonoBehaviour {
    RR_COMPONENT(SdkAdPanel, MonoBehaviour)
public:
    AdShow show;
    double elapsed = 0;
    bool finished = false;
    bool closed = false;

    void Update() override;
    void Finish();
    void Close();

    Handle<Text> countdown;
    Handle<GameObject> skipButton, closeButton;
};

// Opens the panel on its own top-most canvas (named "SdkAdCanvas").
SdkAdPanel* OpenAdPanel(AdShow show);

}  // namespace engine::sdk
