#include "engine/storage/player_prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <thread>

#include "engine/storage/int_array_prefs.h"
#include "tests/storage/storage_test_support.h"

namespace engine::test {
namespace {

using PlayerPrefsTest = StoreTest;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST_F(PlayerPrefsTest, AbsentKeysReadAsTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

// Each kind is written, then read back through every getter, before and after reopening,
// since the kind has to survive the file as well as the cache.
TEST_F(PlayerPrefsTest, OnlyTheStoredKindReadsBack) {
    enum Kind { Int, Float, String, IntArray };
    PlayerPrefs::SetInt("k_int", 42);
    PlayerPrefs::SetFloat("k_float", 1.5f);
    PlayerPrefs::SetString("k_string", "text");
    PlayerPrefsX::SetIntArray("k_array", {1, 2});
    const struct {
        const char* key;
        Kind kind;
    } cases[] = {{"k_int", Int}, {"k_float", Float}, {"k_string", String}, {"k_array", IntArray}};

    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after reopen" : ""));
            EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.kind == Int ? 42 : -1);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.kind == Float ? 1.5f : -1.0f);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), c.kind == String ? "text" : "none");
            EXPECT_EQ(PlayerPrefsX::GetIntArray(c.key), (c.kind == IntArray ? std::vector<int>{1, 2} : std::vector<int>{}));
        }
        Reopen();
    }
}

TEST_F(PlayerPrefsTest, WritingAnotherKindReplacesTheKey) {
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::SetString("k", "five");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    // 0.0 then -0.0: equal as floats, so a change detector comparing with == would drop the sign.
    PlayerPrefs::SetFloat("k", 0.0f);
    PlayerPrefs::SetFloat("k", -0.0f);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("k", 1.0f)));
}

TEST_F(PlayerPrefsTest, ArbitraryKeysAndValuesSurviveReopen) {
    const std::string cases[] = {
        "",
        "plain",
        "it's \"quoted\"",
        "'); DROP TABLE prefs; --",
        "Zürich → Köln 東京 🚆",
        std::string("nul\0inside", 10),
        std::string(100'000, 'x'),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        PlayerPrefs::SetString(cases[i], "value of " + cases[i]);
        PlayerPrefs::SetString(Key("v", i), cases[i]);
    }
    Reopen();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PlayerPrefs::GetString(cases[i], "absent"), "value of " + cases[i]);
        EXPECT_EQ(PlayerPrefs::GetString(Key("v", i), "absent"), cases[i]);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("nul")) << "a key must not end at an embedded NUL";
}

TEST_F(PlayerPrefsTest, NumbersSurviveReopenBitForBit) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (std::size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt(Key("i", i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat(Key("f", i), floats[i]);
    Reopen();
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt(Key("i", i), 7), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(floats[i]);
        const float read = PlayerPrefs::GetFloat(Key("f", i), 7.0f);
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(read));
        else
            EXPECT_EQ(bits(read), bits(floats[i]));
    }
}

TEST_F(PlayerPrefsTest, DeletionsSurviveReopen) {
    for (const char* key : {"a", "b", "c"}) PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::DeleteKey("never-set");
    PlayerPrefs::Save();
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 2);
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(PlayerPrefsTest, OpenSwitchesToAnotherStore) {
    PlayerPrefs::SetInt("where", 1);
    const std::string other = dir.file("nested/deeper/other.db");
    ASSERT_TRUE(PlayerPrefs::Open(other));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
    ASSERT_TRUE(PlayerPrefs::Open(other));
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 2);
}

TEST_F(PlayerPrefsTest, WithNoStoreOpenValuesLastOnlyUntilTheNextOpen) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("kept", -1), -1);

    PlayerPrefs::SetInt("loose", 3);
    PlayerPrefs::SetInt("loose", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("loose"), 4);
    EXPECT_FALSE(PlayerPrefsX::SetIntArray("loose_array", {1}));
    EXPECT_EQ(log.errors().size(), 1u) << "one error per closed spell, not one per write";

    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("loose"));
}

TEST_F(PlayerPrefsTest, UnusablePathFallsBackToMemory) {
    PlayerPrefs::SetInt("saved", 1);
    const std::string folder = dir.file("a_folder");
    std::filesystem::create_directory(folder);

    EXPECT_FALSE(PlayerPrefs::Open(folder));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(log.hasErrorWith({folder}));
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "a folder is not a damaged store";
    EXPECT_FALSE(PlayerPrefs::HasKey("saved"));

    PlayerPrefs::SetString("session", "works");
    EXPECT_TRUE(PlayerPrefsX::SetIntArray("array", {3}));
    EXPECT_EQ(PlayerPrefs::GetString("session"), "works");
    EXPECT_EQ(PlayerPrefsX::GetIntArray("array"), std::vector<int>{3});

    EXPECT_FALSE(PlayerPrefs::Open(""));
    EXPECT_FALSE(PlayerPrefs::HasKey("session"));
}

TEST_F(PlayerPrefsTest, WritesFromAnotherProcessAreSeen) {
    PlayerPrefs::Close();  // a connection must not be carried across fork
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool ok = PlayerPrefs::Open(dbPath);
        PlayerPrefs::SetInt("level", 12);
        PlayerPrefs::SetString("driver", "Ada");
        ok = PlayerPrefsX::SetIntArray("medals", {3, 1, 2}) && ok;
        _exit(ok ? 0 : 1);  // no Close: the values must already be committed
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetString("driver"), "Ada");
    EXPECT_EQ(PlayerPrefsX::GetIntArray("medals"), (std::vector<int>{3, 1, 2}));
}

TEST_F(PlayerPrefsTest, WritesFromSeveralThreadsAllLand) {
    constexpr int kThreads = 4, kKeys = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = Key("t", t) + Key("/", i);
                PlayerPrefs::SetInt(key, i);
                PlayerPrefs::SetString(key + "s", key);
                PlayerPrefs::GetInt(key);
                if (i % 10 == 0) PlayerPrefs::Dump();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    Reopen();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = Key("t", t) + Key("/", i);
            ASSERT_EQ(PlayerPrefs::GetInt(key, -1), i) << key;
            ASSERT_EQ(PlayerPrefs::GetString(key + "s"), key);
        }
    }
}

}  // namespace
}  // namespace engine::test
