#pragma once
// Scripted ad SDKs for the adapter tests: each answers a load or a show by queuing the SDK's
// event, and the test delivers the queue on the main thread or on a worker thread, as a real
// SDK would. Fill and how a rewarded video ends are set per network.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ads_test {

struct Script {
    std::atomic<bool> fill{true};
    std::atomic<bool> watchToEnd{true};  // a rewarded video is watched to the end
    std::atomic<int> interstitialLoads{0};
    std::atomic<int> interstitialShows{0};
    std::atomic<int> rewardedLoads{0};
    std::atomic<int> rewardedShows{0};
    void Reset() {
        fill = true;
        watchToEnd = true;
        interstitialLoads = interstitialShows = rewardedLoads = rewardedShows = 0;
    }
};

// SDK answers waiting to be raised.
class Answers {
public:
    void Push(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(fn));
    }
    // Raises every answer (and those they queue) on this thread or on one worker thread.
    void Deliver(bool onWorker);
    size_t pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }

private:
    void RunAll();
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

Script& ScriptOf(const std::string& network);  // "ADMOB", "ENGINE", ...
Answers& SdkAnswers();
// Thread ids on which the SDKs were asked to load (to see that fail-over runs on the main thread).
std::vector<std::thread::id> LoadThreads();

// Installs a fresh set of scripted SDKs (nothing loaded); RemoveScriptedSdks puts the null
// services back.
void InstallScriptedSdks();
void RemoveScriptedSdks();

}  // namespace ads_test
