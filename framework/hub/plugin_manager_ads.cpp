// The hub's ad mediation: two slots, each walking its configured list of networks to get one
// ad loaded ahead of the game's ad moments.
#include <algorithm>
#include "contract/local_text.h"
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/time/time.h"
#include "framework/hub/ad_adapter.h"
#include "framework/hub/bridge_manager_halvex.h"
#include "framework/hub/component_lookup.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/server_data_handler.h"
#include "framework/hub/service_ports.h"

namespace framework {

namespace {

// These page numbers go through AdMoment to the analytics port's HubSetReachedPage; they have no
// influence on which ad is shown.
constexpr int kPageLevelCompleted = 2;
constexpr int kPageLevelFailed = 3;
constexpr int kPagePauseToHome = 4;

// The reward path reaches the bridge through its instance, not by a lookup by name.
BridgeManager_Halvex* LiveBridge() {
    return BridgeManager_Halvex::Instance.isLive() ? BridgeManager_Halvex::Instance.get() : nullptr;
}

// Guards appends to the event log and its clearing. Lock and log are both function-local statics,
// built on first use, so a record made while other static objects are still being set up finds
// them constructed.
std::mutex& EventsLock() {
    static std::mutex m;
    return m;
}
std::vector<PluginManager::AdEvent>& Events() {
    static std::vector<PluginManager::AdEvent> events;
    return events;
}

// The walk state of one slot, so both slots share one implementation of the rotation and the
// fail-over steps.
struct Slot {
    // The reference members alias the hub's own fields and the configuration's list, so a step
    // taken on a Slot changes the hub directly. A Slot is built for one call and must not outlive
    // the configuration record it points into.
    ADS& state;
    int& index;
    int& preference;
    int& countInGame;
    int& walkSteps;
    const std::vector<ADS>& list;
    ADSHOWINGTYPE showing;
    // Under BACKUP_ROTATIONAL the first k entries are the primaries, among which the starting
    // entry rotates; the entries from k on are backups, tried after them.
    int primaries;  // k
    const char* kind;
};

// Rotation step: the start entry of the next walk.
int RotationStart(Slot& s) {
    // The preference starts at -1, so the first walk begins at entry 0. If each walk fills at its
    // first network, plain rotation over four entries starts at 0, 1, 2, 3, 0, while
    // BACKUP_ROTATIONAL with two primaries starts at 0, 1, 0, 1.
    s.preference += 1;
    if (s.showing == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
        // countInGame numbers the turns of the current walk, the starting entry being turn 1.
        // FailOver compares it with k to know when the primaries are used up, so it has to be
        // reset with each new start.
        s.countInGame = 1;
        if (s.preference >= s.primaries) s.preference = 0;
    }
    if (s.preference >= int(s.list.size())) s.preference = 0;
    return s.preference;
}

// Fail-over step; returns the next index, or -1 when every network of the list has had its
// turn in this walk (the slot is then left NONE).
int FailOver(Slot& s) {
    // Example for BACKUP_ROTATIONAL with n = 4, k = 2 and a start at entry 1: the first failure
    // gives index 2 at count 1, which wraps to 0; the second finds count 2 and jumps to 2; the
    // third goes on to 3; the fourth makes walkSteps 4 and ends the walk. The order tried is 1, 0,
    // 2, 3.
    const int n = int(s.list.size());
    const int k = s.primaries;
    // NEWREQUEST lets the next request through while keeping the step count. LOADING would make
    // that request return at once, and NONE would reset walkSteps, so a list without a fill would
    // be walked round and round.
    s.state = ADS::NEWREQUEST;
    s.index += 1;
    if (s.showing == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
        // Reaching k too early means the walk began in the middle of the primaries, so it returns
        // to entry 0 for those skipped. Once k turns are counted it jumps to the first backup,
        // wherever the primaries ended.
        if (s.index == k && s.countInGame < k) s.index = 0;
        else if (s.countInGame == k) s.index = k;
        if (s.countInGame == n) s.countInGame = 1;
        else s.countInGame += 1;
    }
    if (s.index >= n) s.index = 0;
    // Keeping the entry reached as the preference makes the next rotation start just after it. In
    // plain rotation over three entries, a walk from 0 that fails throughout wraps back to 0, so
    // the next one starts at 1.
    s.preference = s.index;
    s.walkSteps += 1;
    if (s.walkSteps >= n) {
        s.state = ADS::NONE;
        PluginManager::RecordAdEvent(ADS::NONE, s.kind, "exhausted");
        return -1;
    }
    return s.index;
}

// Gives the requests a list to bind to when there is no configuration. It is static because they
// hold it by reference, and being empty it puts every index out of range, which returns the slot
// to NONE.
const std::vector<ADS>& NoList() {
    static const std::vector<ADS> empty;
    return empty;
}

}  // namespace

// Looks under the hub's own object first and then among all adapters, so an adapter below the hub
// wins over another for the same network. Null means the network has no adapter; the request steps
// treat that as a failure to fill.
AdAdapter* FindAdAdapter(ADS network) {
    if (PluginManager* hub = PluginManager::Instance)
        if (engine::GameObject* go = hub->gameObject())
            for (AdAdapter* a : go->GetComponentsInChildren<AdAdapter>(true))
                if (a->AdapterNetwork() == network) return a;
    for (AdAdapter* a : engine::FindObjectsOfType<AdAdapter>())
        if (a->AdapterNetwork() == network) return a;
    return nullptr;
}

// Returns the live log, not a copy: a later record can reallocate it and ClearAdEvents empties it,
// so do not keep iterators or element references across either.
const std::vector<PluginManager::AdEvent>& PluginManager::AdEvents() { return Events(); }

void PluginManager::RecordAdEvent(ADS network, const std::string& kind, const std::string& op) {
    std::lock_guard<std::mutex> lock(EventsLock());
    // Slot events pass NONE and are stored with an empty network name; HALVEX is tested separately
    // so that it keeps its name in the log.
    bool named = IsAdNetwork(network) || network == ADS::HALVEX;
    Events().push_back(
        AdEvent{engine::Time::realtimeSinceStartupAsDouble(), named ? ToString(network) : "", kind, op});
}

void PluginManager::ClearAdEvents() {
    std::lock_guard<std::mutex> lock(EventsLock());
    Events().clear();
}

// ---- interstitial --------------------------------------------------------------------------

void PluginManager::RequestInterstitial() {
    const BaseData* config = LoadedBaseData();
    if (!config) return;
    if (config->InterstitialAdsShowingType == ADSHOWINGTYPE::NORMAL) {
        RequestInterstitial(0);
        return;
    }
    Slot s{LoadedAd, RequestInterstitialIndex, RotationInterstitialAdsPreference,
           BackupRotationalInterstitialAdsCountInGame, interstitialWalkSteps_, config->InterstitialAds,
           config->InterstitialAdsShowingType, config->BackupRotationalInterstitialAdsCount, "interstitial"};
    RequestInterstitial(RotationStart(s));
}

void PluginManager::RequestInterstitial(int index) {
    const BaseData* config = LoadedBaseData();
    const std::vector<ADS>& list = config ? config->InterstitialAds : NoList();
    for (;;) {
        // A slot that is loading or already filled refuses the request, so at most one network is
        // being asked and a loaded ad is not thrown away.
        if (LoadedAd != ADS::NONE && LoadedAd != ADS::NEWREQUEST) return;
        // A request from an idle slot begins a new walk; NEWREQUEST continues the current one.
        if (LoadedAd == ADS::NONE) interstitialWalkSteps_ = 0;
        // Set before the adapter is called, because an adapter may answer from inside its request
        // call and Awaited accepts answers only for a LOADING slot.
        LoadedAd = ADS::LOADING;
        if (index < 0 || index >= int(list.size())) {
            LoadedAd = ADS::NONE;
            return;
        }
        RequestInterstitialIndex = index;
        ADS entry = list[size_t(index)];
        if (IsAdNetwork(entry)) {
            RecordAdEvent(entry, "interstitial", "request");
            if (AdAdapter* adapter = FindAdAdapter(entry)) {
                // Stamped before the call as well: if the adapter fails at once, the nested
                // fail-over asks the next network and stamps its own time, which a later
                // assignment here would overwrite.
                interstitialTimes_.askedAt = engine::Time::realtimeSinceStartupAsDouble();
                adapter->AdapterRequestInterstitial();
            } else {
                // A listed network that is not built in cannot fill: the walk moves on.
                engine::Debug::LogError("No ad adapter for " + ToString(entry));
                // This calls back into RequestInterstitial for the next entry. The nesting is
                // bounded, since each fail-over adds a walk step and the walk ends at the list
                // length.
                InterstitialFailOver();
            }
            return;
        }
        // An entry that names no network restarts the walk at entry 0; it counts as one turn,
        // so a list whose entries name no network at all still ends.
        LoadedAd = ADS::NEWREQUEST;
        RequestInterstitialIndex = 0;
        if (++interstitialWalkSteps_ >= int(list.size())) {
            LoadedAd = ADS::NONE;
            RecordAdEvent(ADS::NONE, "interstitial", "exhausted");
            return;
        }
        index = 0;
    }
}

void PluginManager::InterstitialFailOver() {
    const BaseData* config = LoadedBaseData();
    if (!config) {
        LoadedAd = ADS::NONE;
        return;
    }
    const std::vector<ADS>& list = config->InterstitialAds;
    // Read before FailOver runs, because the Slot aliases RequestInterstitialIndex and the step
    // moves it on to the next entry.
    ADS failed = RequestInterstitialIndex >= 0 && RequestInterstitialIndex < int(list.size())
                     ? list[size_t(RequestInterstitialIndex)]
                     : ADS::NONE;
    RecordAdEvent(failed, "interstitial", "fail");
    Slot s{LoadedAd, RequestInterstitialIndex, RotationInterstitialAdsPreference,
           BackupRotationalInterstitialAdsCountInGame, interstitialWalkSteps_, list,
           config->InterstitialAdsShowingType, config->BackupRotationalInterstitialAdsCount, "interstitial"};
    int next = FailOver(s);
    if (next >= 0) RequestInterstitial(next);
    else ScheduleRetry(interstitialTimes_, "interstitial");
}

void PluginManager::ShowInterstialAd() {
    if (!Instance || !isInternetAvailable) return;
    if (!FindLive("GameDataHandler") && !engine::FindObjectOfType<GameDataPort>()) return;
    // A filled slot holds the network itself as its state, so this test means that an ad was
    // reported loaded. The adapter is still asked, as the ad may no longer be ready.
    if (IsAdNetwork(LoadedAd)) {
        AdAdapter* adapter = FindAdAdapter(LoadedAd);
        if (adapter && adapter->AdapterInterstitialReady()) {
            RecordAdEvent(LoadedAd, "interstitial", "show");
            adapter->AdapterShowInterstitial();
        }
    }
    // The slot is emptied whether or not the ad could be shown. LOADING is left alone, so that a
    // pending request, including one the adapter started while showing, still gets its answer
    // accepted.
    if (LoadedAd != ADS::LOADING) LoadedAd = ADS::NONE;
}

engine::Routine PluginManager::AdMoment(float delay, int page) {
    // The page is reported before the network check, so analytics gets it offline too. After the
    // delay ShowInterstialAd checks the network again, since it may have gone in the meantime.
    if (AnalyticsPort* a = engine::FindObjectOfType<AnalyticsPort>()) a->HubSetReachedPage(page);
    if (!isInternetAvailable) co_return;
    co_await engine::WaitForSeconds(delay);
    ShowInterstialAd();
}

void PluginManager::ShowLevelCompletedInterstitialAd() {
    const BaseData* config = LoadedBaseData();
    StartCoroutine(AdMoment(config ? config->AdsDelay.LevelCompletedDelay : 0, kPageLevelCompleted));
}

void PluginManager::ShowLevelFailedInterstitialAd() {
    const BaseData* config = LoadedBaseData();
    StartCoroutine(AdMoment(config ? config->AdsDelay.LevelFailedDelay : 0, kPageLevelFailed));
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    const BaseData* config = LoadedBaseData();
    StartCoroutine(AdMoment(config ? config->AdsDelay.LevelCompletedDelay : 0, kPagePauseToHome));
}

// ---- rewarded ------------------------------------------------------------------------------

void PluginManager::RequestRewardedVideoAd() {
    const BaseData* config = LoadedBaseData();
    if (!config) return;
    if (config->RewardedAdsShowingType == ADSHOWINGTYPE::NORMAL) {
        RequestRewardedVideoAd(0);
        return;
    }
    Slot s{LoadedRewardedAd, RewardedVideoAdIndex, RotationRewardedAdsPreference,
           BackupRotationalRewardedAdsCountInGame, rewardedWalkSteps_, config->RewardVideoAds,
           config->RewardedAdsShowingType, config->BackupRotationalRewardedAdsCount, "rewarded"};
    RequestRewardedVideoAd(RotationStart(s));
}

void PluginManager::RequestRewardedVideoAd(int index) {
    if (!isInternetAvailable) return;
    if (LoadedRewardedAd != ADS::NONE && LoadedRewardedAd != ADS::NEWREQUEST) return;
    const BaseData* config = LoadedBaseData();
    const std::vector<ADS>& list = config ? config->RewardVideoAds : NoList();
    // Only an idle slot starts a new count. A request coming from RewardedFailOver arrives with
    // NEWREQUEST and keeps the steps already taken.
    if (LoadedRewardedAd == ADS::NONE) rewardedWalkSteps_ = 0;
    LoadedRewardedAd = ADS::LOADING;
    if (index < 0 || index >= int(list.size())) {
        LoadedRewardedAd = ADS::NONE;
        return;
    }
    RewardedVideoAdIndex = index;
    ADS entry = list[size_t(index)];
    AdAdapter* adapter = IsAdNetwork(entry) ? FindAdAdapter(entry) : nullptr;
    if (IsAdNetwork(entry)) RecordAdEvent(entry, "rewarded", "request");
    if (adapter) {
        rewardedTimes_.askedAt = engine::Time::realtimeSinceStartupAsDouble();
        adapter->AdapterRequestRewarded();
        return;
    }
    // An entry that names no network (or a network not built in) would leave the slot LOADING
    // for the rest of the run; it counts as a network that cannot fill.
    engine::Debug::LogError("Rewarded list entry " + std::to_string(index) + " (" + ToString(entry) +
                            ") has no ad network; moving on");
    RewardedFailOver();
}

void PluginManager::RewardedFailOver() {
    const BaseData* config = LoadedBaseData();
    if (!config) {
        LoadedRewardedAd = ADS::NONE;
        return;
    }
    const std::vector<ADS>& list = config->RewardVideoAds;
    ADS failed = RewardedVideoAdIndex >= 0 && RewardedVideoAdIndex < int(list.size())
                     ? list[size_t(RewardedVideoAdIndex)]
                     : ADS::NONE;
    RecordAdEvent(failed, "rewarded", "fail");
    Slot s{LoadedRewardedAd, RewardedVideoAdIndex, RotationRewardedAdsPreference,
           BackupRotationalRewardedAdsCountInGame, rewardedWalkSteps_, list, config->RewardedAdsShowingType,
           config->BackupRotationalRewardedAdsCount, "rewarded"};
    int next = FailOver(s);
    if (next >= 0) RequestRewardedVideoAd(next);
    else ScheduleRetry(rewardedTimes_, "rewarded");
}

void PluginManager::ShowRewardedVideoAd(RewardType_Halvex placement) { ShowRewardedVideoAd(placement, nullptr); }

std::function<void()> PluginManager::TakeRewardDone() {
    std::function<void()> done = std::move(RewardDone);
    // A moved-from std::function is valid but unspecified, so it is cleared explicitly; otherwise
    // a second take could hand out the same reward again.
    RewardDone = nullptr;
    return done;
}

void PluginManager::ShowRewardedVideoAd(RewardType_Halvex placement, std::function<void()> onDone) {
    if (!isInternetAvailable) {
        ShowToast(contract::LocalText("NoNetwork", "Network Not Available"));
        return;
    }
    if (LoadedRewardedAd == ADS::NONE || LoadedRewardedAd == ADS::LOADING || LoadedRewardedAd == ADS::NEWREQUEST) {
        ShowToast(contract::LocalText("NoAds", "No Ads please try later..."));
        if (BridgeManager_Halvex* bm = LiveBridge()) bm->OnNoRewardedVideoAdsFound();
        return;
    }
    RewardPlacement = placement;
    // Stored before the adapter is told to show, so the callback is already in place if the
    // video's end is reported during that call.
    RewardDone = std::move(onDone);
    const BaseData* config = LoadedBaseData();
    RewardedVideoAdsCount = config ? int(config->RewardVideoAds.size()) : 0;
    // Without a configuration the count is 0 and the index is at least 0, so this return also
    // keeps the next line from reading through a null config.
    if (RewardedVideoAdIndex >= RewardedVideoAdsCount) return;
    ADS network = config->RewardVideoAds[size_t(RewardedVideoAdIndex)];
    if (AdAdapter* adapter = FindAdAdapter(network)) {
        RecordAdEvent(network, "rewarded", "show");
        adapter->AdapterShowRewarded();
    }
    if (LoadedRewardedAd != ADS::LOADING) LoadedRewardedAd = ADS::NONE;
}

// ---- answers, time-outs and retries --------------------------------------------------------

ADS PluginManager::EntryAt(const std::vector<ADS>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : ADS::NONE;
}

// Whether `network` is the one its slot is still waiting for; a late answer is logged, recorded and
// changes nothing.
bool PluginManager::Awaited(ADS slot, const std::vector<ADS>* list, int index, ADS network, const char* kind,
                            const char* answer) {
    // Example: network A at entry 0 times out and the slot now waits for B at entry 1. A late fill
    // from A finds B at the current index and is refused. Once the walk has ended the slot is
    // NONE, and the first test refuses it.
    if (slot == ADS::LOADING && list && EntryAt(*list, index) == network) return true;
    engine::Debug::Log(std::string("Late ") + kind + " " + answer + " from " + ToString(network) + " ignored");
    RecordAdEvent(network, kind, "late");
    return false;
}

void PluginManager::InterstitialLoaded(ADS network) {
    const BaseData* config = LoadedBaseData();
    if (!Awaited(LoadedAd, config ? &config->InterstitialAds : nullptr, RequestInterstitialIndex, network,
                 "interstitial", "answer"))
        return;
    LoadedAd = network;
}

void PluginManager::InterstitialFailed(ADS network) {
    const BaseData* config = LoadedBaseData();
    if (!Awaited(LoadedAd, config ? &config->InterstitialAds : nullptr, RequestInterstitialIndex, network,
                 "interstitial", "refusal"))
        return;
    InterstitialFailOver();
}

void PluginManager::RewardedLoaded(ADS network) {
    const BaseData* config = LoadedBaseData();
    if (!Awaited(LoadedRewardedAd, config ? &config->RewardVideoAds : nullptr, RewardedVideoAdIndex, network,
                 "rewarded", "answer"))
        return;
    LoadedRewardedAd = network;
}

void PluginManager::RewardedFailed(ADS network) {
    const BaseData* config = LoadedBaseData();
    if (!Awaited(LoadedRewardedAd, config ? &config->RewardVideoAds : nullptr, RewardedVideoAdIndex, network,
                 "rewarded", "refusal"))
        return;
    RewardedFailOver();
}

void PluginManager::ScheduleRetry(SlotTimes& times, const char* kind) {
    const double first = std::max(0.0f, engine::Settings::GetFloat("hub.adRetryDelay", 30.0f));
    // The cap is never below the first delay, so a smaller configured maximum cannot shorten it.
    // With the defaults the waits are 30, 60, 120, 240, 480 and then 480 seconds again.
    const double cap = std::max<double>(first, engine::Settings::GetFloat("hub.adRetryDelayMax", 480.0f));
    times.backoff = times.backoff <= 0 ? first : std::min(cap, times.backoff * 2);
    times.retryAt = engine::Time::realtimeSinceStartupAsDouble() + times.backoff;
    engine::Debug::Log(std::string("No network filled the ") + kind + " slot; trying again in " +
                       std::to_string(int(times.backoff + 0.5)) + " s");
}

// Once a frame: a pending network that has not answered within the time-out counts as failed;
// a slot whose last walk ended without a fill walks again once its back-off has passed (one
// pass each time, so a retry can never spin).
void PluginManager::TickAdSlots() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    const BaseData* config = LoadedBaseData();
    if (!config) return;
    const double timeout = std::max(0.0f, engine::Settings::GetFloat("hub.adLoadTimeout", 20.0f));
    // An answer does not clear askedAt; the LOADING test is what makes an old time irrelevant.
    // With the default 20 seconds, a network asked at 100.0 counts as failed in the first frame at
    // or after 120.0.
    if (LoadedAd == ADS::LOADING && interstitialTimes_.askedAt >= 0 && now - interstitialTimes_.askedAt >= timeout) {
        const ADS network = EntryAt(config->InterstitialAds, RequestInterstitialIndex);
        engine::Debug::Log("No interstitial answer from " + ToString(network) + " in time; counted as failed");
        RecordAdEvent(network, "interstitial", "timeout");
        // Cleared before the fail-over, which may ask the next network and stamp a new time.
        // Clearing afterwards would erase that time and leave the new request without a time-out.
        interstitialTimes_.askedAt = -1;
        InterstitialFailOver();
    }
    if (LoadedRewardedAd == ADS::LOADING && rewardedTimes_.askedAt >= 0 && now - rewardedTimes_.askedAt >= timeout) {
        const ADS network = EntryAt(config->RewardVideoAds, RewardedVideoAdIndex);
        engine::Debug::Log("No rewarded answer from " + ToString(network) + " in time; counted as failed");
        RecordAdEvent(network, "rewarded", "timeout");
        rewardedTimes_.askedAt = -1;
        RewardedFailOver();
    }
    // A retry runs only on an idle slot; a request the game made meanwhile took its place.
    if (interstitialTimes_.retryAt >= 0 && now >= interstitialTimes_.retryAt) {
        // Cleared before the request for the same reason: a walk in which no network can be asked
        // ends inside the call and schedules the next retry, which must not be wiped.
        interstitialTimes_.retryAt = -1;
        if (LoadedAd == ADS::NONE) {
            RecordAdEvent(ADS::NONE, "interstitial", "retry");
            RequestInterstitial();
        }
    }
    if (rewardedTimes_.retryAt >= 0 && now >= rewardedTimes_.retryAt) {
        rewardedTimes_.retryAt = -1;
        if (LoadedRewardedAd == ADS::NONE) {
            RecordAdEvent(ADS::NONE, "rewarded", "retry");
            RequestRewardedVideoAd();
        }
    }
}

// The queued function captures nothing and looks the bridge up when it runs, so it does not depend
// on this hub still existing by then.
void PluginManager::OnRewardedVideoFinished() {
    // Adapters call this from their SDK's threads: only queue here.
    MainThread::Call(Func([] {
        RecordAdEvent(ADS::NONE, "rewarded", "finished");
        if (BridgeManager_Halvex* bm = LiveBridge()) bm->MainThreadOnRewardedFinished();
        else engine::Debug::LogError("Rewarded video finished without a BridgeManager_Halvex");
    }));
}

// Nothing is queued here: the bridge is called directly, on whatever thread the caller is using.
void PluginManager::OnRewardVideoMiddleClosed() {
    RecordAdEvent(ADS::NONE, "rewarded", "closed");
    if (BridgeManager_Halvex* bm = LiveBridge()) bm->OnRewardVideoMiddleClosed();
}

}  // namespace framework
