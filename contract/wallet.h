#pragma once
// The coin balance and its one writer. Every grant and every spend, in the game and in the
// framework, goes through here: a read-modify-write of the stored balance in one step, on the
// main thread. The stored value is a signed 32-bit integer; arithmetic saturates at its largest
// value and never goes below 0, so no grant can wrap the balance.
//
// Screens that show the balance watch it instead of being found and written by whoever paid:
//
//   contract::Wallet::Subscription watch_ = contract::Wallet::Watch([this](int c) { Show(c); });
//
// The subscription ends when the token is destroyed (with its component) or reset.
#include <cstdint>
#include <functional>
#include <limits>

namespace contract {

class Wallet {
public:
    using Coins = std::int32_t;
    static constexpr Coins kMaxCoins = std::numeric_limits<Coins>::max();

    // The stored balance; a stored value below 0 reads as 0.
    static Coins Balance();
    // Adds `amount` (a grant; a negative amount takes coins away, never below 0) and writes the
    // result, saturated to [0, kMaxCoins]. Returns the new balance and tells every watcher.
    static Coins Add(std::int64_t amount);
    // Pays `price` only when the balance is strictly greater than it (a balance equal to the
    // price is not enough) and the price is not negative. True when paid.
    static bool Spend(Coins price);

    // The sum of a balance and an amount as the wallet stores it: within [0, kMaxCoins].
    static Coins Saturate(std::int64_t balance, std::int64_t amount);

    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Subscription& operator=(Subscription&& other) noexcept;
        // A copy does not watch (a copied component subscribes for itself when it starts).
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription& other) {
            if (this != &other) Reset();
            return *this;
        }
        ~Subscription() { Reset(); }
        void Reset();
        bool active() const { return id_ != 0; }

    private:
        friend class Wallet;
        explicit Subscription(int id) : id_(id) {}
        int id_ = 0;
    };

    // `onChange` runs with the new balance after every write, in subscription order. A watcher
    // may end its own or another subscription while it runs.
    [[nodiscard]] static Subscription Watch(std::function<void(Coins)> onChange);
    static int WatcherCount();
};

}  // namespace contract
