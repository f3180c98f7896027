// The coin balance's one writer: saturating grants, strict spends, watchers told of each write.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "contract/store_keys.h"
#include "contract/wallet.h"
#include "engine/storage/player_prefs.h"

namespace {

using contract::Wallet;
using engine::PlayerPrefs;

// The preferences outlive a single test, so they are cleared on both sides: no balance leaks in
// from an earlier test or out to a later one.
class WalletTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(WalletTest, GrantsSaturateAndNeverGoBelowZero) {
    struct Case {
        const char* what;
        std::optional<int> stored;  // absent key when empty
        std::int64_t amount;
        int expected;
    };
    constexpr int kMax = 2147483647;
    // The limits apply to the sum, not to the amount: kMax - 10 plus 1000 would pass the top by
    // 990, so it stops at kMax. A stored -50 counts as it stands, so adding 100 gives 50, not 100.
    // The INT64_MAX row needs care even in 64 bits, since 5 + INT64_MAX overflows there too.
    const Case cases[] = {
        {"absent balance reads 0", std::nullopt, 500, 500},
        {"an ordinary grant", 100, 1000, 1100},
        {"a grant of 0 writes the balance as it is", 250, 0, 250},
        {"the largest balance plus a level reward stays at the largest", kMax, 500, kMax},
        {"the largest balance plus a coins video", kMax, 1000, kMax},
        {"just below the largest, plus more than the room left", kMax - 10, 1000, kMax},
        {"exactly up to the largest", kMax - 1000, 1000, kMax},
        {"an amount beyond 32 bits", 5, std::int64_t(1) << 40, kMax},
        {"an amount beyond any sum", 5, INT64_MAX, kMax},
        {"a negative amount takes coins away", 700, -200, 500},
        {"a negative amount stops at 0", 100, -1000, 0},
        {"the most negative amount stops at 0", kMax, INT64_MIN, 0},
        {"a damaged negative balance is lifted by a grant", -50, 100, 50},
        {"a damaged negative balance never stays negative", -2147483647 - 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a row with no stored value would start from the previous row's result.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt(contract::keys::TotalMoney, *c.stored);
        EXPECT_EQ(Wallet::Add(c.amount), c.expected);
        // No row expects -1, so a grant that wrote nothing to an absent key fails here instead of
        // reading as 0.
        EXPECT_EQ(PlayerPrefs::GetInt(contract::keys::TotalMoney, -1), c.expected);
        EXPECT_EQ(Wallet::Balance(), c.expected);
    }
}

TEST_F(WalletTest, SpendsOnlyWhenTheBalanceIsStrictlyGreater) {
    struct Case {
        const char* what;
        int balance;
        int price;
        bool paid;
        int after;
    };
    // Paying needs balance > price and a price of at least 0: 1 against 0 is paid and leaves 1,
    // while 0 against 0 is refused. A refusal leaves the balance untouched, even a negative one.
    const Case cases[] = {
        {"more than the price", 8000, 5000, true, 3000},
        {"equal to the price is not enough", 5000, 5000, false, 5000},
        {"less than the price", 100, 5000, false, 100},
        {"a free item with coins", 1, 0, true, 1},
        {"a free item without coins", 0, 0, false, 0},
        {"a negative price is refused", 100, -5, false, 100},
        {"the largest balance", 2147483647, 1, true, 2147483646},
        {"a damaged negative balance pays nothing", -10, 0, false, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt(contract::keys::TotalMoney, c.balance);
        EXPECT_EQ(Wallet::Spend(c.price), c.paid);
        EXPECT_EQ(PlayerPrefs::GetInt(contract::keys::TotalMoney), c.after);
    }
}

TEST_F(WalletTest, WatchersHearEveryWriteUntilTheirTokenGoes) {
    std::vector<int> heard;
    {
        // The token ends the watch when the inner block closes, so the later grant of 1 goes
        // unheard.
        Wallet::Subscription token = Wallet::Watch([&](int coins) { heard.push_back(coins); });
        Wallet::Add(300);
        Wallet::Spend(100);
        Wallet::Spend(1000);  // refused: nothing written, nothing told
        Wallet::Subscription copy = token;  // a copy does not watch
        EXPECT_FALSE(copy.active());
        Wallet::Add(5);
    }
    Wallet::Add(1);
    // The watcher hears the new balance, not the change: 300, then 300 - 100 = 200, then 200 + 5 =
    // 205.
    EXPECT_EQ(heard, (std::vector<int>{300, 200, 205}));
    EXPECT_EQ(Wallet::WatcherCount(), 0);
}

TEST_F(WalletTest, AWatcherMayEndSubscriptionsWhileItIsTold) {
    std::vector<int> order;
    // Declared before the first watcher so its callback can capture it by reference; it is filled
    // before any write happens.
    Wallet::Subscription second;
    Wallet::Subscription first = Wallet::Watch([&](int) {
        order.push_back(1);
        second.Reset();  // the next watcher is not told any more
        first.Reset();   // nor this one again
    });
    second = Wallet::Watch([&](int) { order.push_back(2); });
    Wallet::Add(10);
    Wallet::Add(10);
    // The first grant reaches only the first watcher, which ends both subscriptions; the second
    // grant finds nobody to tell.
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(Wallet::WatcherCount(), 0);
}

}  // namespace
