#pragma once
// What the hub asks of the framework services that other folders build. A service component
// on the hub object also derives from the port it serves; the hub finds the live one with
// engine::FindObjectOfType<Port>() and does nothing when none is live. Enumerations owned by
// the services travel as their 32-bit values.
//
// Services the hub only starts (a start routine or call with at most one simple argument) are
// reached by class name through the registered operations instead, so they need no port:
// GameDataHandler "NoInternetLoadGameData", HalvexAdHandler_Halvex "Initialize" (routine),
// FacebookHandler_Halvex "Initialize" and "Login", TrackInstallsHandler "Initialize" (routine),
// MenuAdHandler_Halvex in "BaseScene".
#include <cstdint>
#include <string>

namespace framework {

// The native plugin bridge (HalvexLibHandler_Halvex).
class NativeBridgePort {
public:
    virtual ~NativeBridgePort() = default;
    virtual void HubShowToast(const std::string& msg) = 0;
    virtual void HubShowLoading() = 0;
    virtual void HubDismissLoading() = 0;
    // `target` is a NativeShare value (FACEBOOK 0 .. COMMON 4).
    virtual void HubNativeShare(std::int32_t target) = 0;
    // `dialogType` is a NativeDialogType value (SHAREPOPUP 2, RATEPOPUP 3, UPDATEPOPUP 4).
    virtual void HubShowAlertDialog(const std::string& msg, const std::string& yes, const std::string& no,
                                    std::int32_t dialogType) = 0;
    // The processor family: the first three letters of the architecture, upper-cased ("ARM",
    // "X86", "AAR"); empty when the query failed.
    virtual std::string HubGetArchitecture() = 0;
    // Prepares the exit page from the loaded CommonData.
    virtual void HubLoadWebView() = 0;
};

// The framework data file (GameDataHandler).
class GameDataPort {
public:
    virtual ~GameDataPort() = default;
    virtual void HubNoInternetLoadGameData() = 0;
    // Whether a record is loaded, and its isRated flag (false without a record).
    virtual bool HubHasRecord() const = 0;
    virtual bool HubIsRated() const = 0;
};

// The platform game service (GooglePlayGamesHandler). `signInType` is a SignInType value
// (LEADERBOARD 0, ACHEIVMENTS 1, CLOUD_DATA 2, NONE 3).
class GameServicePort {
public:
    virtual ~GameServicePort() = default;
    virtual bool HubIsSignedIn() const = 0;
    virtual void HubSignIn(std::int32_t signInType) = 0;
    virtual void HubSignOut() = 0;
    virtual void HubReportProgress(const std::string& achievementId, double progress) = 0;
    virtual void HubReportScore(const std::string& leaderboardId, std::int64_t score) = 0;
};

// Analytics (AnalyticsHandler_Halvex). `page` is a Page value (Level_Completed 2,
// Level_Failed 3, Pause_To_Home 4, ...).
class AnalyticsPort {
public:
    virtual ~AnalyticsPort() = default;
    virtual void HubSetReachedPage(std::int32_t page) = 0;
    virtual void HubSetReachedPage(std::int32_t page, int levelNo) = 0;
    virtual void HubSetReachedPage(const std::string& pageName) = 0;
    virtual void HubSetReachedPage(const std::string& pageName, int levelNo) = 0;
};

}  // namespace framework
