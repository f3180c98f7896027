#pragma once
// Keeps the local copy of the house-ad picture up to date during start-up: downloaded at most
// once a day, or again when the advertised game changes.
#include <optional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class HalvexAdHandler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(HalvexAdHandler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<HalvexAdHandler_Halvex> Instance;
    bool isIntialized = false;

    void Awake() override;

    // The picture routine of start-up; ends by telling the hub the picture step is over.
    engine::Routine Initialize();
    void DownLoadAd();

    // Where the picture is kept: the app's data folder + "/halvex_ad.jpg".
    static std::string PicturePath();
    // Today's date at midnight as stored under "last_download_time" ("12/23/2026 00:00:00"),
    // and its reading back (seconds since 1970, local wall time); nothing for other text.
    static std::string TodayText();
    static std::optional<long long> ParseStoredDate(const std::string& text);

private:
    void Finish();
};

}  // namespace framework
