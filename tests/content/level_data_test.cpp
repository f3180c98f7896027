// Level files: the shipped levels read and agree with the level table, and malformed ones are
// refused with a reason that names the fault, in a file or straight from JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "content/level/level_data.h"
#include "content/level/level_table.h"
#include "engine/platform/settings.h"

namespace {

using nlohmann::json;

// The smallest level that reads: a straight, the start and one stop.
json minimalLevel() {
    return json::parse(R"({
      "level": 9, "TotalTime": 120, "TotalStops": 1, "maxXP": 30, "reward": 100,
      "track": [{"straight": 600}],
      "stations": [{"name": "A", "at": 10, "length": 100, "start": true},
                   {"name": "B", "at": 400, "length": 100}]
    })");
}

TEST(LevelFiles, EveryShippedLevelReadsAndMatchesTheLevelTable) {
    std::vector<content::LevelTableEntry> table;
    std::string why;
    ASSERT_TRUE(content::LoadLevelTable(content::LevelTablePath(), table, why)) << why;
    ASSERT_GE(table.size(), 3u);
    for (const content::LevelTableEntry& e : table) {
        SCOPED_TRACE("level " + std::to_string(e.level));
        content::LevelData d;
        ASSERT_TRUE(content::LoadLevel(e.level, d, why)) << why;
        EXPECT_EQ(d.TotalTime, e.TotalTime);
        EXPECT_EQ(d.TotalStops, e.TotalStops);
        EXPECT_EQ(d.maxXP, e.maxXP);
        EXPECT_EQ(d.reward, e.reward);
    }
}

TEST(LevelFiles, TheFirstLevelsTeachWhatTheyAreFor) {
    std::string why;
    content::LevelData l1, l2, l3;
    ASSERT_TRUE(content::LoadLevel(1, l1, why)) << why;
    ASSERT_TRUE(content::LoadLevel(2, l2, why)) << why;
    ASSERT_TRUE(content::LoadLevel(3, l3, why)) << why;
    auto junctions = [](const content::LevelData& d) {
        int n = 0;
        for (const auto& t : d.track) n += t.junction ? 1 : 0;
        return n;
    };
    EXPECT_EQ(junctions(l1), 0);
    EXPECT_TRUE(l1.speedSigns.empty() && l1.hornZones.empty() && l1.signals.empty());
    EXPECT_EQ(junctions(l2), 1);
    EXPECT_TRUE(l2.hornZones.empty() && l2.signals.empty());
    EXPECT_FALSE(l3.speedSigns.empty());
    EXPECT_FALSE(l3.checkpoints.empty());
    ASSERT_EQ(l3.hornZones.size(), 1u);
    EXPECT_FALSE(l3.hornZones[0].cars.empty());
    ASSERT_EQ(l3.signals.size(), 1u);
    EXPECT_TRUE(l3.signals[0].aiTrain.has_value());
}

// Fifteen levels, each on its own line with its own look, paying more the further in it lies.
TEST(LevelFiles, EachLevelHasItsOwnLineAndLookAndPaysMoreThanTheOneBefore) {
    std::vector<content::LevelTableEntry> table;
    std::string why;
    ASSERT_TRUE(content::LoadLevelTable(content::LevelTablePath(), table, why)) << why;
    ASSERT_EQ(table.size(), 15u);
    std::vector<content::LevelData> levels(table.size());
    for (size_t i = 0; i < table.size(); ++i) ASSERT_TRUE(content::LoadLevel(int(i) + 1, levels[i], why)) << why;
    auto shape = [](const content::LevelData& d) {
        std::string s;
        for (const auto& t : d.track) {
            if (t.junction) s += "J" + t.junction->name;
            else s += (t.piece->kind == content::TrackPiece::Kind::Straight ? "S" : "A") + std::to_string(int(t.piece->length)) +
                      "/" + std::to_string(int(t.piece->radius)) + "/" + std::to_string(int(t.piece->angle)) + ";";
        }
        return s;
    };
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_FALSE(levels[i].title.empty());
        if (i > 0) {
            EXPECT_GT(levels[i].reward, levels[i - 1].reward);
        }
        for (size_t k = 0; k < i; ++k) {
            EXPECT_NE(levels[i].title, levels[k].title) << "level " << k + 1;
            EXPECT_NE(levels[i].scenery.seed, levels[k].scenery.seed) << "level " << k + 1;
            EXPECT_NE(shape(levels[i]), shape(levels[k])) << "level " << k + 1;
        }
    }
    // Coins stay within what buying the trains was priced against.
    EXPECT_EQ(levels.front().reward, 500);
    EXPECT_LE(levels.back().reward, 3000);
}

// What each driving feature needs of the later levels: every one appears somewhere past the
// first three, and the last level asks the most stops of all.
TEST(LevelFiles, TheLaterLevelsBringEveryFeatureOfTheLine) {
    std::string why;
    int fuel = 0, wrongOnLine = 0, wrongOnSiding = 0, twoSignals = 0, twoJunctions = 0, busyCrossing = 0, tightSign = 0;
    int mostStops = 0;
    content::LevelData last;
    for (int level = 4; level <= 15; ++level) {
        content::LevelData d;
        ASSERT_TRUE(content::LoadLevel(level, d, why)) << why;
        fuel += d.fuelStops.empty() ? 0 : 1;
        for (const auto& s : d.stations) {
            if (s.wrong) (s.where.siding.empty() ? wrongOnLine : wrongOnSiding) += 1;
        }
        twoSignals += d.signals.size() >= 2 ? 1 : 0;
        int junctions = 0;
        for (const auto& t : d.track) junctions += t.junction ? 1 : 0;
        twoJunctions += junctions >= 2 ? 1 : 0;
        for (const auto& h : d.hornZones) busyCrossing += h.cars.size() >= 2 ? 1 : 0;
        for (const auto& s : d.speedSigns) tightSign += s.limit <= 40 ? 1 : 0;
        for (const auto& s : d.signals) EXPECT_TRUE(s.aiTrain.has_value()) << "level " << level << ": a signal guards a crossing";
        if (level < 15) mostStops = std::max(mostStops, d.TotalStops);
        else last = d;
    }
    EXPECT_GT(fuel, 0);
    EXPECT_GT(wrongOnLine, 0);
    EXPECT_GT(wrongOnSiding, 0);
    EXPECT_GT(twoSignals, 0);
    EXPECT_GT(twoJunctions, 0);
    EXPECT_GT(busyCrossing, 0);
    EXPECT_GT(tightSign, 0);
    EXPECT_GT(last.TotalStops, mostStops);
}

struct Malformed {
    const char* name;
    std::function<void(json&)> spoil;
    const char* reason;  // a fragment the error names
};

class MalformedLevel : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedLevel, IsRefusedWithItsReason) {
    json j = minimalLevel();
    GetParam().spoil(j);
    content::LevelData d;
    d.level = -1;
    std::string why;
    EXPECT_FALSE(content::ParseLevel(j, d, why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_EQ(d.level, -1) << "a refused level leaves the output alone";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MalformedLevel,
    ::testing::Values(
        Malformed{"NotAnObject", [](json& j) { j = json::array(); }, "must be a JSON object"},
        Malformed{"NoTimeLimit", [](json& j) { j.erase("TotalTime"); }, "TotalTime is missing"},
        Malformed{"TimeAsText", [](json& j) { j["TotalTime"] = "120"; }, "TotalTime must be a number"},
        Malformed{"FractionalStops", [](json& j) { j["TotalStops"] = 1.5; }, "TotalStops must be a whole number"},
        Malformed{"MaxXpBelowThree", [](json& j) { j["maxXP"] = 2; }, "maxXP must be between 3"},
        Malformed{"MisspeltKey", [](json& j) { j["checkpionts"] = json::array(); }, "checkpionts is not a known key"},
        Malformed{"NoTrack", [](json& j) { j.erase("track"); }, "track is missing"},
        Malformed{"UnknownPiece", [](json& j) { j["track"][0] = {{"loop", 5}}; }, "track[0] must be"},
        Malformed{"StraightArc", [](json& j) { j["track"][0] = {{"arc", 300}, {"angle", 0}}; }, "track[0].angle must not be 0"},
        Malformed{"JunctionFirst",
                  [](json& j) {
                      j["track"] = json::parse(R"([{"junction": {"name": "J", "route": "left",
                          "left": [{"straight": 50}], "right": [{"straight": 50}]}}])");
                  },
                  "track[0].junction needs a piece of line before it"},
        Malformed{"JunctionWithoutRoute",
                  [](json& j) {
                      j["track"].push_back(json::parse(R"({"junction": {"name": "J",
                          "left": [{"straight": 50}], "right": [{"straight": 50}]}})"));
                  },
                  "track[1].junction.route is missing"},
        Malformed{"NoStart", [](json& j) { j["stations"][0].erase("start"); }, "exactly one platform"},
        Malformed{"StopsDisagree", [](json& j) { j["TotalStops"] = 2; }, "TotalStops is 2 but the stations hold 1"},
        Malformed{"UnknownSiding", [](json& j) { j["stations"][1]["siding"] = "Nowhere"; }, "siding Nowhere"},
        Malformed{"NegativeDistance", [](json& j) { j["checkpoints"] = json::parse(R"([{"at": -5}])"); },
                  "checkpoints[0].at must be between 0"},
        Malformed{"UnknownHelp", [](json& j) { j["helps"] = json::parse(R"([{"at": 50, "type": "Dance"}])"); },
                  "\"Dance\" is not a help type"},
        Malformed{"ShortPlatform", [](json& j) { j["stations"][1]["stopLength"] = 99; }, "must leave 8 m"},
        Malformed{"HourPastMidnight", [](json& j) { j["scenery"] = {{"hour", 24}}; }, "scenery.hour must be between 0 and 23"},
        Malformed{"FoliageNotAColour", [](json& j) { j["scenery"] = {{"foliage", {1, 0.5}}}; },
                  "scenery.foliage must be a list of 4 numbers"},
        Malformed{"FogTooThick", [](json& j) { j["scenery"] = {{"fogDensity", 0.5}}; }, "scenery.fogDensity must be between 0"},
        // Limits far above any level laid out, so a broken file cannot make the builder or the
        // driver do unbounded work.
        Malformed{"TooManyCheckpoints",
                  [](json& j) {
                      j["checkpoints"] = json::array();
                      for (int i = 0; i < 201; ++i) j["checkpoints"].push_back({{"at", 100 + i}});
                  },
                  "checkpoints holds 201 entries, more than the 200"},
        Malformed{"TooManyTrackItems",
                  [](json& j) { j["track"] = json::array(); for (int i = 0; i < 201; ++i) j["track"].push_back({{"straight", 10}}); },
                  "track holds 201 entries"},
        Malformed{"LineLongerThan100km",
                  [](json& j) { j["track"] = json::array(); for (int i = 0; i < 3; ++i) j["track"].push_back({{"straight", 40000}}); },
                  "track is 120000 m long, more than the 100000 m"},
        Malformed{"CameraOffsetFarAway",
                  [](json& j) { j["spotCameras"] = json::parse(R"([{"at": 50, "offset": [0, 1e30, 0]}])"); },
                  "spotCameras[0].offset must be a list of 3 numbers from -1000 to 1000"},
        Malformed{"LongStationName", [](json& j) { j["stations"][1]["name"] = std::string(65, 'x'); },
                  "stations[1].name must be at most 64 bytes"}),
    [](const ::testing::TestParamInfo<Malformed>& i) { return i.param.name; });

TEST(LevelFiles, AFileThatIsNotJsonOrNotThereSaysWhichFileAndWhere) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "railrun-level-data-test";
    std::filesystem::create_directories(dir);
    const std::string bad = (dir / "broken.json").string();
    std::ofstream(bad) << "{\"level\": 1,\n \"track\": [ {\"straight\": 10} \n";
    content::LevelData d;
    std::string why;
    EXPECT_FALSE(content::LoadLevelFile(bad, d, why));
    EXPECT_NE(why.find(bad), std::string::npos) << why;
    EXPECT_NE(why.find("not valid JSON"), std::string::npos) << why;
    EXPECT_NE(why.find("line"), std::string::npos) << "the parser's position: " << why;

    EXPECT_FALSE(content::LoadLevelFile((dir / "missing.json").string(), d, why));
    EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
    std::filesystem::remove_all(dir);
}

TEST(LevelFiles, TheLevelTableRefusesEntriesOutOfOrderOrWithoutThreeStarsOrOutOfRange) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "railrun-level-table-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "levels.json").string();
    struct Case {
        const char* text;
        const char* reason;  // null: the table loads
    };
    auto level1 = [](const char* reward) {
        return std::string(R"({"levels": [{"level": 1, "TotalTime": 60, "TotalStops": 1, "maxXP": 30, "reward": )") +
               reward + "}]}";
    };
    const std::string largest = level1("2147483647"), above = level1("2147483648"), far = level1("18446744073709551615"),
                      negative = level1("-1"), farBelow = level1("-9223372036854775808");
    for (const Case& c : {Case{R"({"levels": [{"level": 2, "TotalTime": 60, "TotalStops": 1, "maxXP": 30, "reward": 0}]})",
                               "level must be 1"},
                          Case{R"({"levels": [{"level": 1, "TotalTime": 60, "TotalStops": 1, "maxXP": 2, "reward": 0}]})",
                               "maxXP must be at least 3"},
                          Case{R"({"level": []})", "list \"levels\""},
                          // A reward is paid into a 32-bit balance: beyond an int it is an error, not cut short.
                          Case{largest.c_str(), nullptr},
                          Case{above.c_str(), "levels[0].reward must be at most 2147483647"},
                          Case{far.c_str(), "levels[0].reward must be at most 2147483647"},
                          Case{negative.c_str(), "levels[0].reward must be at least 0"},
                          Case{farBelow.c_str(), "levels[0].reward must be at least 0"}}) {
        SCOPED_TRACE(c.text);
        std::ofstream(path) << c.text;
        std::vector<content::LevelTableEntry> table;
        std::string why;
        if (!c.reason) {
            ASSERT_TRUE(content::LoadLevelTable(path, table, why)) << why;
            ASSERT_EQ(table.size(), 1u);
            EXPECT_EQ(table[0].reward, 2147483647);
            continue;
        }
        EXPECT_FALSE(content::LoadLevelTable(path, table, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
