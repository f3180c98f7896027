#include "engine/render/quality_settings.h"

#include <algorithm>

namespace engine {

void QualitySettings::SetLevel(int level) {
    level_ = std::clamp(level, 0, kLevelCount - 1);
    struct Preset {
        float lodBias, fogCullShare, resolutionScale, skyResolution;
    };
    // Low draws the scene at three quarters of the window, the sky at a fifth and swaps in the far
    // stand-ins at half the distance; High draws the sky at half resolution and keeps the
    // detailed meshes twice as far out.
    static constexpr Preset kPresets[kLevelCount] = {
        {0.5f, 0.8f, 0.75f, 0.2f}, {1.0f, 1.0f, 1.0f, 0.25f}, {2.0f, 1.0f, 1.0f, 0.5f}};
    lodBias = kPresets[level_].lodBias;
    fogCullShare = kPresets[level_].fogCullShare;
    resolutionScale = kPresets[level_].resolutionScale;
    skyResolution = kPresets[level_].skyResolution;
}

const char* QualitySettings::Name(int level) {
    static const char* const kNames[kLevelCount] = {"LOW", "MEDIUM", "HIGH"};
    return kNames[std::clamp(level, 0, kLevelCount - 1)];
}

}  // namespace engine
