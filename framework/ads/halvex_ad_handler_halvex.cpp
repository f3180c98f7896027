#include "framework/ads/halvex_ad_handler_halvex.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/storage/player_prefs.h"
#include "framework/ads/ads_support.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/plugin_manager.h"
#include "framework/services/framework_keys.h"
#include "framework/services/server_config.h"

namespace framework {

RR_REGISTER(HalvexAdHandler_Halvex) {
    r.Field("isIntialized", &HalvexAdHandler_Halvex::isIntialized);
    r.Op("Initialize", &HalvexAdHandler_Halvex::Initialize);
    r.Op("DownLoadAd", &HalvexAdHandler_Halvex::DownLoadAd);
}

namespace {
constexpr long long kDay = 24 * 60 * 60;
}

void HalvexAdHandler_Halvex::Awake() { Instance = this; }

std::string HalvexAdHandler_Halvex::PicturePath() { return engine::Application::persistentDataPath() + "/halvex_ad.jpg"; }

std::string HalvexAdHandler_Halvex::TodayText() {
    const engine::LocalDateTime now = engine::DeviceClock::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d 00:00:00", now.month, now.day, now.year);
    return buf;
}

std::optional<long long> HalvexAdHandler_Halvex::ParseStoredDate(const std::string& text) {
    engine::LocalDateTime t;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &t.month, &t.day, &t.year, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.year < 1 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return engine::DeviceClock::ToSeconds(t);
}

void HalvexAdHandler_Halvex::Finish() {
    isIntialized = true;
    if (PluginManager* hub = PluginManager::Instance) hub->OnHalvexAdLoaded();
}

engine::Routine HalvexAdHandler_Halvex::Initialize() {
    const CommonData* common = ads::Common();
    const std::string package = common ? common->MenuAd.HalvexAd.PackageName : std::string();
    bool download = true;
    if (engine::PlayerPrefs::HasKey(keys::PreviousAdPkg) && engine::PlayerPrefs::GetString(keys::PreviousAdPkg) == package &&
        engine::PlayerPrefs::HasKey(keys::MENUAD_DOWNLOADED)) {
        if (auto last = ParseStoredDate(engine::PlayerPrefs::GetString(keys::MENUAD_DOWNLOADED))) {
            const engine::LocalDateTime now = engine::DeviceClock::Now();
            engine::LocalDateTime midnight;
            midnight.year = now.year;
            midnight.month = now.month;
            midnight.day = now.day;
            // A date ahead of today (the clock moved back) is not a day old either.
            download = engine::DeviceClock::ToSeconds(midnight) - *last >= kDay;
        }
    }
    if (download) DownLoadAd();
    else Finish();
    co_await engine::NextFrame();
}

void HalvexAdHandler_Halvex::DownLoadAd() {
    const CommonData* common = ads::Common();
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable || !common) {
        Finish();
        return;
    }
    PluginManager* hub = PluginManager::Instance;
    const Halvex& ad = common->MenuAd.HalvexAd;
    // The address is used as configured: a secure link stays secure.
    const std::string link = hub && hub->isPotraitGame ? ad.Portrait_Link : ad.Landscape_Link;
    const std::string package = ad.PackageName;
    ads::Weak<HalvexAdHandler_Halvex> self(this);
    engine::WebRequest::GetFile(link, PicturePath()).Send([self, package](engine::WebRequest& r) {
        const bool ok = r.result() == engine::WebRequest::Result::Success;
        const std::string error = r.error();
        MainThread::Call(Func([self, package, ok, error] {
            HalvexAdHandler_Halvex* h = self.get();
            if (!h) return;
            if (!ok) {
                // Start-up goes on without a new picture; one kept from an earlier day still
                // serves, and the keys stay as they were so the next run tries again.
                engine::Debug::LogError("House ad picture download failed: " + error);
                h->Finish();
                return;
            }
            engine::PlayerPrefs::SetString(keys::MENUAD_DOWNLOADED, TodayText());
            engine::PlayerPrefs::SetString(keys::PreviousAdPkg, package);
            h->Finish();
        }));
    });
}

}  // namespace framework
