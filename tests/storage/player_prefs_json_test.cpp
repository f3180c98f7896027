#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <limits>

#include "engine/storage/int_array_prefs.h"
#include "engine/storage/player_prefs.h"
#include "tests/storage/storage_test_support.h"

namespace engine::test {
namespace {

using nlohmann::json;
using PlayerPrefsJsonTest = StoreTest;

TEST_F(PlayerPrefsJsonTest, DumpShowsEachKindInKeyOrder) {
    PlayerPrefs::SetString("name", "Ada \"A\" Lovelace");
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("whole", 2.0f);
    PlayerPrefsX::SetIntArray("best", {-1, 0, 7});
    PlayerPrefsX::SetIntArray("none", {});

    const json dump = PlayerPrefs::Dump();
    EXPECT_EQ(dump.dump(),
              R"({"best":[-1,0,7],"level":3,"name":"Ada \"A\" Lovelace","none":[],"volume":0.1,"whole":2.0})");
    EXPECT_TRUE(dump["level"].is_number_integer());
    EXPECT_TRUE(dump["whole"].is_number_float()) << "a whole float must stay a float through Load";
}

TEST_F(PlayerPrefsJsonTest, DumpOfEmptyStoreIsAnEmptyObject) {
    EXPECT_EQ(PlayerPrefs::Dump(), json::object());
}

TEST_F(PlayerPrefsJsonTest, LoadOfADumpRestoresEveryValueExactly) {
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            16777216.0f,
                            3.4028235e38f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            // Its shortest form, 7.038531e-26, read as a double and then
                            // narrowed, lands on the neighbouring float.
                            std::bit_cast<float>(0x15ae43fdu)};
    for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat(Key("f", i), floats[i]);
    PlayerPrefs::SetInt("int", std::numeric_limits<int>::min());
    PlayerPrefs::SetString("text", "ünï");
    PlayerPrefsX::SetIntArray("array", {std::numeric_limits<int>::max(), -5});

    const json dump = PlayerPrefs::Dump();
    PlayerPrefs::DeleteAll();
    ASSERT_EQ(PlayerPrefs::Dump(), json::object());
    PlayerPrefs::Load(dump);
    Reopen();

    EXPECT_EQ(PlayerPrefs::Dump(), dump);
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat(Key("f", i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(PlayerPrefsJsonTest, LoadReplacesKindsAndKeepsOtherKeys) {
    PlayerPrefs::SetInt("shared", 1);
    PlayerPrefs::SetInt("untouched", 9);
    PlayerPrefs::Load(json{{"shared", "now a string"}, {"unsigned", 7u}});
    EXPECT_EQ(PlayerPrefs::GetString("shared"), "now a string");
    EXPECT_EQ(PlayerPrefs::GetInt("shared", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("unsigned"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("untouched"), 9);
}

TEST_F(PlayerPrefsJsonTest, LoadSkipsEntriesOfNoStoredKind) {
    const struct {
        const char* key;
        json value;
    } rejected[] = {
        {"bool", true},
        {"null", nullptr},
        {"object", json::object({{"a", 1}})},
        {"mixed_array", json::array({1, "two"})},
        {"float_array", json::array({1.5})},
        {"nested_array", json::array({json::array({1})})},
        {"too_big", std::int64_t{1} << 31},
        {"too_small", -(std::int64_t{1} << 31) - 1},
        {"too_big_unsigned", std::uint64_t{1} << 40},
        {"big_in_array", json::array({std::int64_t{1} << 31})},
        {"beyond_float", 1e300},
    };
    json input = {{"good", 1}};
    for (const auto& r : rejected) {
        PlayerPrefs::SetString(r.key, "before");
        input[r.key] = r.value;
    }
    PlayerPrefs::Load(input);

    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    for (const auto& r : rejected) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(PlayerPrefs::GetString(r.key), "before");
        EXPECT_TRUE(log.hasErrorWith({std::string("'") + r.key + "'"}));
    }
}

TEST_F(PlayerPrefsJsonTest, LoadOfANonObjectChangesNothing) {
    PlayerPrefs::SetInt("kept", 1);
    for (const json& notObject : {json::array({1, 2}), json(3), json("text"), json(nullptr)}) {
        log.clear();
        PlayerPrefs::Load(notObject);
        EXPECT_EQ(log.errors().size(), 1u) << notObject;
    }
    EXPECT_EQ(PlayerPrefs::Dump(), json({{"kept", 1}}));
}

}  // namespace
}  // namespace engine::test
