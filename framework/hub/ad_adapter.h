#pragma once
// What every ad network adapter offers the hub's mediation. An adapter is a component on the hub
// object that also derives from AdAdapter; the hub finds it by the network it serves.
//
//   class VungleAdHandler_Halvex : public engine::MonoBehaviour, public framework::AdAdapter {
//       framework::ADS AdapterNetwork() const override { return framework::ADS::VUNGLE; }
//       void AdapterRequestInterstitial() override { RequestInterstitial(); }
//       ...
//   };
//
// Reporting back goes through the hub, always on the main thread (hand SDK callbacks to
// framework::MainThread::Call first):
//   loaded:     PluginManager::Instance->LoadedAd = ADS::VUNGLE  (LoadedRewardedAd for videos)
//   no fill:    PluginManager::Instance->InterstitialFailOver()  (RewardedFailOver for videos)
//   video end:  OnRewardedVideoFinished() / OnRewardVideoMiddleClosed()
#include "framework/hub/ad_types.h"

namespace framework {

class AdAdapter {
public:
    virtual ~AdAdapter() = default;

    // The network this adapter serves (ENGINE .. APPLOVIN).
    virtual ADS AdapterNetwork() const = 0;
    // Start the SDK (the adapter's Initialize()).
    virtual void AdapterStart() = 0;
    // Request an in-game interstitial (AdMob: its Game_Page request). Ends in a loaded report or
    // one fail-over step, at once or later.
    virtual void AdapterRequestInterstitial() = 0;
    // Whether the loaded interstitial is still ready to show, asked right before a show.
    virtual bool AdapterInterstitialReady() = 0;
    // Show the interstitial; called only after AdapterInterstitialReady() said yes.
    virtual void AdapterShowInterstitial() = 0;
    // Request a rewarded video; ends in a loaded report or one rewarded fail-over step.
    virtual void AdapterRequestRewarded() = 0;
    // Show the rewarded video; its end is reported as finished or closed early.
    virtual void AdapterShowRewarded() = 0;
};

// The live adapter for `network` on the hub object (or anywhere live), or null.
AdAdapter* FindAdAdapter(ADS network);

}  // namespace framework
