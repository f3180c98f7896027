#pragma once
// The two configuration records the maker's server delivers as JSON at every start:
// CommonData (shared by the maker's games) and BaseData (this game's ad lists, delays, pop-up
// levels, share links, banner switches and expected versions). Keys are the field names,
// spelled exactly; unknown keys are ignored and absent keys keep the initial values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Ad sources (0-6) and the hub's slot states (7-9); stored and sent as integers.
enum class ADS : std::int32_t {
    HALVEX = 0,
    ENGINE = 1,
    ADMOB = 2,
    VUNGLE = 3,
    IRONSOURCE = 4,
    FACEBOOK = 5,
    APPLOVIN = 6,
    NONE = 7,
    LOADING = 8,
    NEWREQUEST = 9,
};

enum class ADSHOWINGTYPE : std::int32_t { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };
enum class ADTYPE : std::int32_t { BANNER = 0, INTERSTITIAL = 1 };

struct Halvex {
    std::string Landscape_Link;
    std::string Portrait_Link;
    std::string PackageName;
};

struct MenuAd {
    std::vector<std::string> excludeMenuAds;
    ::framework::Halvex HalvexAd;
};

struct ExitPage {
    std::string Landscape_Link;
    std::string Portrait_Link;
};

struct MiniMoreGames {
    std::string folderLocation;
    std::vector<std::string> miniGamesPkg;
};

struct CommonData {
    ::framework::MenuAd MenuAd;
    ::framework::ExitPage ExitPage;
    std::string MoreGames;
    ::framework::MiniMoreGames MiniMoreGames;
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
    ::framework::Share Share;
    ::framework::RatePopUp RatePopUp;
    ::framework::SharePopUp SharePopUp;
    ::framework::AdsDelay AdsDelay;
    bool isBannerAdAvailable = false;
    bool isMiniBannerAdAvailable = false;
    ::framework::Version version;
};

// The outcome of reading a server's text. When the text is not a configuration record the
// caller takes the packaged copy instead; `error` says why, for the log.
template <typename Record>
struct ConfigParse {
    bool usePackagedCopy = true;
    Record record;
    std::string error;
};

// Not a configuration record: text that is not JSON, JSON that is not an object, or a known
// key whose value has the wrong kind (text where a list belongs, 2.5 where an int belongs, a
// number beyond 32 bits). A null value counts as an absent key. BaseData must also name at
// least one start-up ad source, since start-up is steered by the first one.
ConfigParse<CommonData> ParseCommonData(std::string_view text);
ConfigParse<BaseData> ParseBaseData(std::string_view text);

// Links of the record that begin with "/" are paths on the maker's server: they become `base`
// (the "endpoints.base" address) followed by the path. The packaged copies name their links so,
// so that every packaged address follows the setting. Other links stay as they are.
void ResolveRelativeLinks(CommonData& record, const std::string& base);

// Compact JSON with the keys in declaration order; reading it back gives the same record.
std::string ToJsonText(const CommonData& record);
std::string ToJsonText(const BaseData& record);

}  // namespace framework
