#pragma once
// The AppLovin SDK. It reports through named messages, not callbacks: each event is the text
// argument of the message kEventMessage sent to the object named by SetAdListener, delivered
// on the main thread as the engine delivers every native message.
#include <memory>
#include <string>

#include "engine/platform/service_slot.h"

namespace engine::applovin {

inline constexpr const char* kEventMessage = "onAppLovinEventReceived";
// Event texts.
inline constexpr const char* LOADEDINTER = "LOADEDINTER";
inline constexpr const char* LOADEDREWARDED = "LOADEDREWARDED";
inline constexpr const char* LOADFAILED = "LOADFAILED";
inline constexpr const char* DISPLAYEDINTER = "DISPLAYEDINTER";
inline constexpr const char* HIDDENINTER = "HIDDENINTER";
inline constexpr const char* DISPLAYEDREWARDED = "DISPLAYEDREWARDED";
inline constexpr const char* HIDDENREWARDED = "HIDDENREWARDED";
inline constexpr const char* REWARDAPPROVED = "REWARDAPPROVED";
inline constexpr const char* REWARDREJECTED = "REWARDREJECTED";
inline constexpr const char* USERCLOSEDEARLY = "USERCLOSEDEARLY";

class AppLovin {
public:
    virtual ~AppLovin() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    // "true" or "false", as the SDK takes it.
    virtual void SetTestAdsEnabled(const std::string& enabled) = 0;
    // The scene object that receives kEventMessage.
    virtual void SetAdListener(const std::string& objectName) = 0;

    virtual bool HasPreloadedInterstitial() = 0;
    virtual void PreloadInterstitial() = 0;  // answers LOADEDINTER or LOADFAILED
    virtual void ShowInterstitial() = 0;
    virtual bool IsIncentInterstitialReady() = 0;
    virtual void LoadRewardedInterstitial() = 0;  // answers LOADEDREWARDED or LOADFAILED
    virtual void ShowRewardedInterstitial() = 0;

    static AppLovin& Get() { return ServiceSlot<AppLovin>::Get(); }
    static void Install(std::shared_ptr<AppLovin> impl) { ServiceSlot<AppLovin>::Install(std::move(impl)); }
    static std::shared_ptr<AppLovin> MakeNull();
};

}  // namespace engine::applovin
