#pragma once
// The two remote configuration records and their value records, keyed in JSON by the field
// names exactly. Absent keys keep the initial values; unknown keys are ignored.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/hub/ad_types.h"

namespace framework {

struct Halvex {
    std::string Landscape_Link;
    std::string Portrait_Link;
    std::string PackageName;
};

struct MenuAd {
    std::vector<std::string> excludeMenuAds;
    struct Halvex HalvexAd;
};

struct ExitPage {
    std::string Landscape_Link;
    std::string Portrait_Link;
};

struct MiniMoreGames {
    std::string folderLocation;
    std::vector<std::string> miniGamesPkg;
};

struct Share {
    std::string FacebookShare;
    std::string WhatsAppShare;
    std::string TwitterShare;
};

struct RatePopUp {
    bool isEnabled = false;
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
};

struct SharePopUp {
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
};

struct AdsDelay {
    float AdToAdDelay = 0;
    float LevelCompletedDelay = 0;
    float LevelFailedDelay = 0;
};

struct Version {
    std::string armv7;
    std::string x86;
};

struct BaseData {
    ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    int BackupRotationalInterstitialAdsCount = 0;
    int BackupRotationalRewardedAdsCount = 0;
    std::vector<ADS> MenuAds;
    std::vector<ADS> VideoAds;
    std::vector<ADS> RewardVideoAds;
    std::vector<ADS> InterstitialAds;
    struct Share Share;
    struct RatePopUp RatePopUp;
    struct SharePopUp SharePopUp;
    struct AdsDelay AdsDelay;
    bool isBannerAdAvailable = false;
    bool isMiniBannerAdAvailable = false;
    struct Version version;
};

struct CommonData {
    struct MenuAd MenuAd;
    struct ExitPage ExitPage;
    std::string MoreGames;
    struct MiniMoreGames MiniMoreGames;
};

// Text to record; nothing when the text is not a JSON object or a known key has the wrong
// kind of value (a list where a number belongs, text in an ADS list).
std::optional<BaseData> ParseBaseData(const std::string& text);
std::optional<CommonData> ParseCommonData(const std::string& text);
// Record to text, every field present, in declaration order.
nlohmann::ordered_json ToJson(const BaseData& data);
nlohmann::ordered_json ToJson(const CommonData& data);

}  // namespace framework
