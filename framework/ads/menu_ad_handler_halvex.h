#pragma once
// The start-up ad of "BaseScene": walks the configured start-up ad sources, shows the first
// that is available (the AdMob interstitial or the house-ad picture) and goes on to the game's
// first scene when the ad is closed or when there is nothing to show.
#include <memory>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace framework {

class MenuAdHandler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(MenuAdHandler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<MenuAdHandler_Halvex> Instance;
    int PresentAdIndex = 0;
    int TotalAdsCount = 0;
    engine::Handle<engine::GameObject> MenuAd;
    std::shared_ptr<engine::Texture> menuAdTexture;
    engine::Handle<engine::Image> menuAd;
    static inline bool isAdLoaded = false;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    // Leaves a copy behind for Instance when "BaseScene" closes, so its last state stays readable.
    void OnDestroy() override;

    void LoadMenuAd();
    void LoadAd(int AdIndex);
    engine::Routine LoadHalvexAd();
    void OnAdClick();
    void Close();
    void LoadGameScene();
    void ShowInterstitial();
    void Purchase();
    void ShowRewardedVideo();
    void RequestInterstitial();

    // Loads the hub's NextScene (once per visit of this scene).
    static void LoadNextScene();

private:
    void ContinueToGame();
};

}  // namespace framework
