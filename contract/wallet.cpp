#include "contract/wallet.h"

#include <algorithm>
#include <map>
#include <vector>

#include "contract/store_keys.h"
#include "engine/storage/player_prefs.h"

namespace contract {

namespace {

struct Watchers {
    std::map<int, std::function<void(Wallet::Coins)>> byId;
    int next = 1;
};

// Never destroyed: components that outlive static destruction still end their subscriptions.
Watchers& watchers() {
    static Watchers* w = new Watchers;
    return *w;
}

void Tell(Wallet::Coins balance) {
    // A watcher may end subscriptions (its own too) while it runs: walk a copy of the ids and
    // skip the ones that have gone.
    std::vector<int> ids;
    for (const auto& [id, fn] : watchers().byId) ids.push_back(id);
    for (int id : ids) {
        auto it = watchers().byId.find(id);
        if (it == watchers().byId.end()) continue;
        auto fn = it->second;  // the call may erase the entry
        if (fn) fn(balance);
    }
}

Wallet::Coins Store(Wallet::Coins balance) {
    engine::PlayerPrefs::SetInt(keys::TotalMoney, balance);
    Tell(balance);
    return balance;
}

}  // namespace

Wallet::Coins Wallet::Saturate(std::int64_t balance, std::int64_t amount) {
    // Both fit in 63 bits when either is a stored balance or a level's reward; clamp each first
    // so the sum itself cannot overflow whatever the caller passes.
    constexpr std::int64_t kBound = std::int64_t(1) << 40;
    const std::int64_t sum = std::clamp(balance, -kBound, kBound) + std::clamp(amount, -kBound, kBound);
    return static_cast<Coins>(std::clamp<std::int64_t>(sum, 0, kMaxCoins));
}

Wallet::Coins Wallet::Balance() { return std::max(0, engine::PlayerPrefs::GetInt(keys::TotalMoney)); }

Wallet::Coins Wallet::Add(std::int64_t amount) {
    return Store(Saturate(engine::PlayerPrefs::GetInt(keys::TotalMoney), amount));
}

bool Wallet::Spend(Coins price) {
    const Coins balance = Balance();
    if (price < 0 || balance <= price) return false;
    Store(balance - price);
    return true;
}

Wallet::Subscription Wallet::Watch(std::function<void(Coins)> onChange) {
    Watchers& w = watchers();
    const int id = w.next++;
    w.byId.emplace(id, std::move(onChange));
    return Subscription(id);
}

int Wallet::WatcherCount() { return static_cast<int>(watchers().byId.size()); }

Wallet::Subscription& Wallet::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Wallet::Subscription::Reset() {
    if (id_ != 0) watchers().byId.erase(id_);
    id_ = 0;
}

}  // namespace contract
