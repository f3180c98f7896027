#include "framework/ads/menu_ad_handler_halvex.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "framework/ads/admob_handler_halvex.h"
#include "framework/ads/ads_support.h"
#include "framework/ads/halvex_ad_handler_halvex.h"
#include "framework/hub/plugin_manager.h"
#include "framework/services/halvex_lib_handler_halvex.h"
#include "framework/services/package_id.h"
#include "framework/services/server_config.h"

namespace framework {

RR_REGISTER(MenuAdHandler_Halvex) {
    r.Field("PresentAdIndex", &MenuAdHandler_Halvex::PresentAdIndex);
    r.Field("TotalAdsCount", &MenuAdHandler_Halvex::TotalAdsCount);
    r.Field("MenuAd", &MenuAdHandler_Halvex::MenuAd);
    r.Field("menuAd", &MenuAdHandler_Halvex::menuAd);
    r.Computed("isAdLoaded", [](const MenuAdHandler_Halvex&) { return MenuAdHandler_Halvex::isAdLoaded; });
    r.Computed("panelShown", [](const MenuAdHandler_Halvex& m) {
        engine::GameObject* panel = m.MenuAd.get();
        return panel && panel->activeSelf();
    });
    r.Op("LoadMenuAd", &MenuAdHandler_Halvex::LoadMenuAd);
    r.Op("LoadAd", &MenuAdHandler_Halvex::LoadAd);
    r.Op("LoadHalvexAd", &MenuAdHandler_Halvex::LoadHalvexAd);
    r.Op("OnAdClick", &MenuAdHandler_Halvex::OnAdClick);
    r.Op("Close", &MenuAdHandler_Halvex::Close);
    r.Op("LoadGameScene", &MenuAdHandler_Halvex::LoadGameScene);
    r.Op("ShowInterstitial", &MenuAdHandler_Halvex::ShowInterstitial);
    r.Op("Purchase", &MenuAdHandler_Halvex::Purchase);
    r.Op("ShowRewardedVideo", &MenuAdHandler_Halvex::ShowRewardedVideo);
    r.Op("RequestInterstitial", &MenuAdHandler_Halvex::RequestInterstitial);
}

namespace {
constexpr int kNativeShareCommon = 4;

// Whether the native side reports that app as installed on the device, asked through the
// bridge's own plugin object (the one that received "Initilize"); no bridge, no answer.
bool IsGameAlreadyInstalled(const std::string& packageName) {
    HalvexLibHandler_Halvex* bridge = HalvexLibHandler_Halvex::Instance;
    return bridge && bridge->IsGameAlreadyInstalled(packageName);
}

const Halvex* HouseAd() {
    const CommonData* common = ads::Common();
    return common ? &common->MenuAd.HalvexAd : nullptr;
}
}  // namespace

void MenuAdHandler_Halvex::Awake() { Instance = this; }

void MenuAdHandler_Halvex::OnDestroy() { Instance.KeepCopyOf(this); }

void MenuAdHandler_Halvex::Start() {
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) LoadMenuAd();
    else LoadGameScene();
}

void MenuAdHandler_Halvex::OnApplicationPause(bool paused) {
    // Back from the store page the house ad sent the player to: on into the game.
    if (paused || !ads::InBaseScene()) return;
    if (engine::GameObject* panel = MenuAd.get(); panel && panel->activeSelf()) Close();
}

void MenuAdHandler_Halvex::LoadMenuAd() {
    const CommonData* common = ads::Common();
    const BaseData* config = ads::Config();
    const bool excluded = common && std::find(common->MenuAd.excludeMenuAds.begin(), common->MenuAd.excludeMenuAds.end(),
                                              engine::Application::identifier()) != common->MenuAd.excludeMenuAds.end();
    if (common && config && !excluded && !isAdLoaded) {
        TotalAdsCount = int(config->MenuAds.size());
        LoadAd(PresentAdIndex);
        return;
    }
    ContinueToGame();
}

void MenuAdHandler_Halvex::LoadAd(int /*AdIndex*/) {
    const BaseData* config = ads::Config();
    while (config && PresentAdIndex < TotalAdsCount && PresentAdIndex < int(config->MenuAds.size())) {
        const ADS entry = config->MenuAds[size_t(PresentAdIndex)];
        if (entry == ADS::ADMOB) {
            AdmobHandler_Halvex* admob = AdmobHandler_Halvex::Instance;
            if (ads::InBaseScene() && admob && admob->IsInterstitialLoaded()) {
                admob->ShowInterstialAd();
                isAdLoaded = true;
                return;
            }
            ++PresentAdIndex;
            continue;
        }
        if (entry == ADS::HALVEX) {
            StartCoroutine(LoadHalvexAd());
            isAdLoaded = true;
            return;
        }
        break;
    }
    // Nothing of the list could be shown: the scene must not stay empty.
    engine::Debug::Log("No start-up ad to show; continuing to the game");
    ContinueToGame();
}

engine::Routine MenuAdHandler_Halvex::LoadHalvexAd() {
    const Halvex* ad = HouseAd();
    const std::string path = HalvexAdHandler_Halvex::PicturePath();
    std::error_code ec;
    if (!ad || !std::filesystem::exists(path, ec) || IsGameAlreadyInstalled(ad->PackageName)) {
        ContinueToGame();
        co_return;
    }
    PluginManager* hub = PluginManager::Instance;
    const bool portrait = hub && hub->isPotraitGame;
    auto texture = std::make_shared<engine::Texture>(portrait ? 338 : 600, portrait ? 600 : 372);
    texture->mipmaps = false;
    texture->name = "halvex_ad";
    if (!texture->LoadImageFile(path)) {
        // A damaged picture on disk is no ad to show.
        engine::Debug::LogError("House ad picture " + path + " could not be read");
        ContinueToGame();
        co_return;
    }
    menuAdTexture = texture;
    engine::Sprite sprite;
    sprite.texture = texture;
    sprite.name = "halvex_ad";
    if (engine::Image* image = menuAd.get()) image->sprite = sprite;
    if (engine::GameObject* panel = MenuAd.get()) panel->SetActive(true);
    co_await engine::NextFrame();
}

void MenuAdHandler_Halvex::OnAdClick() {
    const Halvex* ad = HouseAd();
    const std::string package = ad ? ad->PackageName : std::string();
    // The package comes from the server's answer: only a real package id becomes a store link.
    if (!IsValidPackageId(package)) {
        engine::Debug::LogError("House ad: \"" + package + "\" is not a package id; no store page opened");
        return;
    }
    engine::Application::OpenURL("market://details?id=" + package);
}

void MenuAdHandler_Halvex::Close() {
    ContinueToGame();
    if (engine::GameObject* panel = MenuAd.get()) panel->SetActive(false);
}

void MenuAdHandler_Halvex::ContinueToGame() {
    ads::LoadFrameworkData();
    LoadGameScene();
}

void MenuAdHandler_Halvex::LoadGameScene() { LoadNextScene(); }

void MenuAdHandler_Halvex::LoadNextScene() {
    PluginManager* hub = PluginManager::Instance;
    const std::string next = hub && !hub->NextScene.empty() ? hub->NextScene : "Menu";
    // A second way out in the same frame (a close and a resume) loads it once.
    if (engine::SceneManager::HasPendingLoad()) return;
    engine::SceneManager::LoadScene(next);
}

void MenuAdHandler_Halvex::ShowInterstitial() {
    if (PluginManager* hub = PluginManager::Instance) hub->ShowLevelCompletedInterstitialAd();
}

void MenuAdHandler_Halvex::Purchase() {
    if (PluginManager* hub = PluginManager::Instance) hub->NativeShare(kNativeShareCommon);
}

void MenuAdHandler_Halvex::ShowRewardedVideo() {
    if (PluginManager* hub = PluginManager::Instance) hub->ShowRewardedVideoAd(RewardType_Halvex::Revive);
}

void MenuAdHandler_Halvex::RequestInterstitial() {
    if (PluginManager* hub = PluginManager::Instance) hub->RequestInterstitial();
}

}  // namespace framework
