#include "framework/hub/default_server_data.h"

#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "framework/services/endpoints.h"

namespace framework {
namespace {

std::string Setting(const std::string& key, const std::string& fallback) {
    return engine::Settings::GetString("hub.defaults." + key, fallback);
}

std::vector<std::string> OtherGames() {
    nlohmann::json list = engine::Settings::Get("hub.defaults.otherGames");
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& e : list)
            if (e.is_string()) out.push_back(e.get<std::string>());
    if (out.empty()) out = {"com.railrun.citytram", "com.railrun.cargo", "com.railrun.metro"};
    return out;
}

}  // namespace

BaseData DefaultBaseData() {
    BaseData d;
    d.InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    d.RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    d.BackupRotationalInterstitialAdsCount = 0;
    d.BackupRotationalRewardedAdsCount = 0;
    d.MenuAds = {ADS::ADMOB, ADS::HALVEX};
    d.VideoAds = {ADS::VUNGLE, ADS::ENGINE, ADS::ADMOB};
    d.RewardVideoAds = {ADS::VUNGLE, ADS::ENGINE, ADS::ADMOB};
    d.InterstitialAds = {ADS::VUNGLE, ADS::ENGINE, ADS::ADMOB};
    std::string share = Setting("shareLink", "https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
    d.Share = {share, share, share};
    d.RatePopUp = {false, {3, 7, 10}, Setting("rateMessage", "Enjoying Rail Run? Please rate us!"), 100};
    d.SharePopUp = {{5, 8, 9}, Setting("shareMessage", "Share Rail Run with your friends!"), 100};
    d.AdsDelay = {30.0f, 1.0f, 1.0f};
    d.isBannerAdAvailable = false;
    d.isMiniBannerAdAvailable = false;
    return d;
}

CommonData DefaultCommonData() {
    CommonData d;
    std::vector<std::string> others = OtherGames();
    d.MenuAd.excludeMenuAds = others;
    std::string picture = Endpoints::HouseAdPicture(false);
    d.MenuAd.HalvexAd = {picture, picture, others.front()};
    d.ExitPage = {Endpoints::ExitPage(false), Endpoints::ExitPage(true)};
    d.MoreGames = Setting("moreGames", others.front());
    d.MiniMoreGames = {Setting("iconFolder", Endpoints::Base() + "/icons/"), others};
    return d;
}

}  // namespace framework
