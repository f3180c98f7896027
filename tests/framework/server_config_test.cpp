#include "framework/services/server_config.h"

#include <gtest/gtest.h>

#include "engine/platform/settings.h"
#include "framework/services/packaged_assets.h"

namespace framework {
namespace {

std::string packaged(const char* name) {
    const auto text = ReadPackagedAsset(PackagedAssetAddress(name));
    EXPECT_TRUE(text.has_value()) << name;
    return text.value_or("");
}

TEST(ServerConfig, PackagedCopiesAreValidRecords) {
    const auto common = ParseCommonData(packaged("CommonData"));
    ASSERT_FALSE(common.usePackagedCopy) << common.error;
    const CommonData& c = common.record;
    EXPECT_FALSE(c.MenuAd.HalvexAd.PackageName.empty());
    EXPECT_NE(c.MenuAd.HalvexAd.PackageName, engine::Settings::GetString("app.identifier", "com.railrun.game"));
    EXPECT_NE(c.MoreGames.find('.'), std::string::npos);
    // Every packaged address is a path on the endpoint server, so it follows "endpoints.base".
    CommonData resolved = c;
    ResolveRelativeLinks(resolved, "http://127.0.0.1:9123/");
    for (const std::string* link : {&resolved.MenuAd.HalvexAd.Landscape_Link, &resolved.MenuAd.HalvexAd.Portrait_Link,
                                    &resolved.ExitPage.Landscape_Link, &resolved.ExitPage.Portrait_Link,
                                    &resolved.MiniMoreGames.folderLocation})
        EXPECT_EQ(link->rfind("http://127.0.0.1:9123/", 0), 0u) << *link;

    const auto base = ParseBaseData(packaged("BaseData"));
    ASSERT_FALSE(base.usePackagedCopy) << base.error;
    const BaseData& b = base.record;
    ASSERT_FALSE(b.MenuAds.empty());
    EXPECT_FALSE(b.InterstitialAds.empty());
    EXPECT_FALSE(b.RewardVideoAds.empty());
    EXPECT_FALSE(b.version.armv7.empty());
    EXPECT_FALSE(b.version.x86.empty());
    EXPECT_GT(b.AdsDelay.AdToAdDelay, 0.0f);
}

TEST(ServerConfig, OnlyServerPathsAreResolvedAgainstTheBase) {
    CommonData c;
    c.MenuAd.HalvexAd.Landscape_Link = "/housead/landscape.png";
    c.MenuAd.HalvexAd.Portrait_Link = "https://cdn.example/p.png";
    c.ExitPage.Landscape_Link = "//other.example/exit.html";
    c.ExitPage.Portrait_Link = "";
    ResolveRelativeLinks(c, "http://127.0.0.1:9000");
    EXPECT_EQ(c.MenuAd.HalvexAd.Landscape_Link, "http://127.0.0.1:9000/housead/landscape.png");
    EXPECT_EQ(c.MenuAd.HalvexAd.Portrait_Link, "https://cdn.example/p.png");
    EXPECT_EQ(c.ExitPage.Landscape_Link, "//other.example/exit.html");
    EXPECT_EQ(c.ExitPage.Portrait_Link, "");
}

TEST(ServerConfig, AbsentKeysKeepInitialValuesAndUnknownKeysAreIgnored) {
    const auto base = ParseBaseData(R"({"MenuAds":[2,0],"NotAField":{"x":[1,2]},"AdsDelay":{"AdToAdDelay":12.5}})");
    ASSERT_FALSE(base.usePackagedCopy) << base.error;
    EXPECT_EQ(base.record.InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
    EXPECT_EQ(base.record.RewardedAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
    EXPECT_EQ(base.record.MenuAds, (std::vector<ADS>{ADS::ADMOB, ADS::HALVEX}));
    EXPECT_FLOAT_EQ(base.record.AdsDelay.AdToAdDelay, 12.5f);
    EXPECT_FLOAT_EQ(base.record.AdsDelay.LevelFailedDelay, 0.0f);
    EXPECT_FALSE(base.record.RatePopUp.isEnabled);

    const auto common = ParseCommonData(R"({"MoreGames":"Rail Run Studio","Extra":1,"MenuAd":{"HalvexAd":null}})");
    ASSERT_FALSE(common.usePackagedCopy) << common.error;
    EXPECT_EQ(common.record.MoreGames, "Rail Run Studio");
    EXPECT_TRUE(common.record.MenuAd.excludeMenuAds.empty());
}

TEST(ServerConfig, FieldsAreReadUnderTheirExactNames) {
    const auto base = ParseBaseData(R"({
        "InterstitialAdsShowingType": 2, "RewardedAdsShowingType": 0,
        "BackupRotationalInterstitialAdsCount": 2, "BackupRotationalRewardedAdsCount": 1,
        "MenuAds": [0], "VideoAds": [1], "RewardVideoAds": [3, 6], "InterstitialAds": [4, 5, 2],
        "Share": {"FacebookShare": "f", "WhatsAppShare": "w", "TwitterShare": "t"},
        "RatePopUp": {"isEnabled": true, "levelNumbers": [3, 7], "message": "rate", "Coins": 50},
        "SharePopUp": {"levelNumbers": [5], "message": "share", "Coins": 25},
        "AdsDelay": {"AdToAdDelay": 30, "LevelCompletedDelay": 1.5, "LevelFailedDelay": 2},
        "isBannerAdAvailable": true, "isMiniBannerAdAvailable": true,
        "version": {"armv7": "1.2", "x86": "1.3"},
        "interstitialadsshowingtype": 0
    })");
    ASSERT_FALSE(base.usePackagedCopy) << base.error;
    const BaseData& b = base.record;
    EXPECT_EQ(b.InterstitialAdsShowingType, ADSHOWINGTYPE::BACKUP_ROTATIONAL);
    EXPECT_EQ(b.RewardedAdsShowingType, ADSHOWINGTYPE::NORMAL);
    EXPECT_EQ(b.BackupRotationalInterstitialAdsCount, 2);
    EXPECT_EQ(b.BackupRotationalRewardedAdsCount, 1);
    EXPECT_EQ(b.VideoAds, (std::vector<ADS>{ADS::ENGINE}));
    EXPECT_EQ(b.RewardVideoAds, (std::vector<ADS>{ADS::VUNGLE, ADS::APPLOVIN}));
    EXPECT_EQ(b.InterstitialAds, (std::vector<ADS>{ADS::IRONSOURCE, ADS::FACEBOOK, ADS::ADMOB}));
    EXPECT_EQ(b.Share.WhatsAppShare, "w");
    EXPECT_EQ(b.RatePopUp.levelNumbers, (std::vector<int>{3, 7}));
    EXPECT_EQ(b.RatePopUp.Coins, 50);
    EXPECT_EQ(b.SharePopUp.message, "share");
    EXPECT_FLOAT_EQ(b.AdsDelay.LevelCompletedDelay, 1.5f);
    EXPECT_TRUE(b.isMiniBannerAdAvailable);
    EXPECT_EQ(b.version.x86, "1.3");
    EXPECT_EQ(ParseBaseData(ToJsonText(b)).record.InterstitialAds, b.InterstitialAds);

    const auto common = ParseCommonData(R"({
        "MenuAd": {"excludeMenuAds": ["a.b"], "HalvexAd": {"Landscape_Link": "l", "Portrait_Link": "p", "PackageName": "x.y"}},
        "ExitPage": {"Landscape_Link": "el", "Portrait_Link": "ep"},
        "MoreGames": "m.g",
        "MiniMoreGames": {"folderLocation": "f", "miniGamesPkg": ["c.d"]}
    })");
    ASSERT_FALSE(common.usePackagedCopy) << common.error;
    const CommonData& c = common.record;
    EXPECT_EQ(c.MenuAd.excludeMenuAds, (std::vector<std::string>{"a.b"}));
    EXPECT_EQ(c.MenuAd.HalvexAd.Portrait_Link, "p");
    EXPECT_EQ(c.MenuAd.HalvexAd.PackageName, "x.y");
    EXPECT_EQ(c.ExitPage.Landscape_Link, "el");
    EXPECT_EQ(c.MiniMoreGames.miniGamesPkg, (std::vector<std::string>{"c.d"}));
    EXPECT_EQ(ToJsonText(ParseCommonData(ToJsonText(c)).record), ToJsonText(c));
}

TEST(ServerConfig, TextThatIsNotARecordMeansThePackagedCopy) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case base[] = {
        {"", "not JSON"},
        {"<html>404 Not Found</html>", "not JSON"},
        {R"({"MenuAds":[2,0])", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {R"({"MenuAds":"2,0"})", "MenuAds"},
        {R"({"MenuAds":[2,"0"]})", "MenuAds"},
        {R"({"MenuAds":[2.5]})", "MenuAds"},
        {R"({"MenuAds":[0],"InterstitialAdsShowingType":"ROTATIONAL"})", "InterstitialAdsShowingType"},
        {R"({"MenuAds":[0],"BackupRotationalRewardedAdsCount":4294967296})", "BackupRotationalRewardedAdsCount"},
        {R"({"MenuAds":[0],"AdsDelay":[30]})", "AdsDelay"},
        {R"({"MenuAds":[0],"AdsDelay":{"AdToAdDelay":"30"}})", "AdsDelay.AdToAdDelay"},
        {R"({"MenuAds":[0],"RatePopUp":{"isEnabled":1}})", "RatePopUp.isEnabled"},
        {R"({"MenuAds":[0],"version":{"armv7":1.0}})", "version.armv7"},
        {R"({"MenuAds":[]})", "MenuAds"},
        {R"({})", "MenuAds"},
    };
    for (const Case& c : base) {
        SCOPED_TRACE(c.text);
        const auto r = ParseBaseData(c.text);
        EXPECT_TRUE(r.usePackagedCopy);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    const Case common[] = {
        {"not json", "not JSON"},
        {R"({"MoreGames":["a"]})", "MoreGames"},
        {R"({"MenuAd":{"excludeMenuAds":[1]}})", "MenuAd.excludeMenuAds"},
        {R"({"MenuAd":{"HalvexAd":{"PackageName":false}}})", "MenuAd.HalvexAd.PackageName"},
    };
    for (const Case& c : common) {
        SCOPED_TRACE(c.text);
        const auto r = ParseCommonData(c.text);
        EXPECT_TRUE(r.usePackagedCopy);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace framework
