#pragma once
// The engine maker's ad network: placements that are ready or not, and a show with a result.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/service_slot.h"

namespace engine::engineads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // raised on the SDK's thread
};

class Advertisement {
public:
    virtual ~Advertisement() = default;
    virtual bool isSupported() = 0;
    virtual bool isInitialized() = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // A placement ("video", "rewardedVideo") has an ad to show now.
    virtual bool IsReady(const std::string& placementId) = 0;
    // Shows the placement; a placement that is not ready answers Failed.
    virtual void Show(const std::string& placementId, ShowOptions options = {}) = 0;

    static Advertisement& Get() { return ServiceSlot<Advertisement>::Get(); }
    static void Install(std::shared_ptr<Advertisement> impl) { ServiceSlot<Advertisement>::Install(std::move(impl)); }
    // Not supported; never ready.
    static std::shared_ptr<Advertisement> MakeNull();
};

}  // namespace engine::engineads
