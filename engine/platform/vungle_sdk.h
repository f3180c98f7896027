#pragma once
// The Vungle SDK: placements started together, loaded and played by id, with SDK-wide events.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdk_event.h"
#include "engine/platform/service_slot.h"

namespace engine::vungle {

struct AdFinishedEventArgs {
    bool IsCompletedView = false;  // watched to the end
    bool WasCallToActionClicked = false;
    double TimeWatched = 0;  // seconds
};

class Vungle {
public:
    virtual ~Vungle() = default;
    SdkEvent<> onInitializeEvent;
    SdkEvent<std::string, bool> adPlayableEvent;  // placement id, playable
    SdkEvent<std::string> onAdStartedEvent;       // placement id
    SdkEvent<std::string, AdFinishedEventArgs> onAdFinishedEvent;
    SdkEvent<std::string> onLogEvent;

    virtual void init(const std::string& appId, const std::vector<std::string>& placements) = 0;
    virtual bool isInitialized() = 0;
    virtual bool isAdvertAvailable(const std::string& placementId) = 0;
    // Answers with adPlayableEvent for that placement.
    virtual void loadAd(const std::string& placementId) = 0;
    virtual void playAd(const std::string& placementId) = 0;
    virtual void onPause() = 0;
    virtual void onResume() = 0;

    static Vungle& Get() { return ServiceSlot<Vungle>::Get(); }
    static void Install(std::shared_ptr<Vungle> impl) { ServiceSlot<Vungle>::Install(std::move(impl)); }
    static std::shared_ptr<Vungle> MakeNull();
};

}  // namespace engine::vungle
