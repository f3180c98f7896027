/*
 * Checks a small saved record in its two forms, compact JSON text and a binary file holding one
 * class object. The text tests convert in both directions. The file tests write either through the
 * normal writer or as raw bytes, then look at the status the reader returns: Missing, Loaded or
 * Unreadable. Each file test works in an empty folder of its own.
 */
#include "framework/services/game_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

#include "framework/services/nrbf_writer.h"

namespace framework {
namespace {

namespace fs = std::filesystem;

class GameDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep parallel runs and neighbouring tests out
        // of each other's folder.
        dir = fs::temp_directory_path() / ("railrun_gamedata_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "GameData.dat").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Goes round WriteGameDataFile so that a test can place content the normal writer would not
    // produce. An empty vector still creates the file, with length zero.
    void writeRaw(const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path dir;
    std::string path;
};

TEST(GameDataText, IsCompactJsonInDeclarationOrder) {
    EXPECT_EQ(ToText(GameData{}), "{\"isRated\":false}");
    EXPECT_EQ(ToText(GameData{true}), "{\"isRated\":true}");
}

TEST(GameDataText, ReadsBack) {
    struct Case {
        const char* text;
        std::optional<bool> isRated;  // nothing: not a record
    };
    // An object without the member is still a record and takes the default false, and unknown
    // members are ignored. A number in place of the bool, an array, cut-off text and empty text
    // are not records.
    const Case cases[] = {
        {"{\"isRated\":true}", true},
        {"{\"isRated\":false}", false},
        {"{ \"isRated\" : true, \"other\": 3 }", true},
        {"{}", false},
        {"", std::nullopt},
        {"{\"isRated\":1}", std::nullopt},
        {"[true]", std::nullopt},
        {"{\"isRated\":tru", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto data = GameDataFromText(c.text);
        // Stops at a mismatch, so when data is set below, the expected value is known to be set
        // too and can be dereferenced.
        ASSERT_EQ(data.has_value(), c.isRated.has_value());
        if (data) {
            EXPECT_EQ(data->isRated, *c.isRated);
        }
    }
}

TEST_F(GameDataFile, WrittenFileReadsBackAndIsRewrittenWhole) {
    EXPECT_EQ(ReadGameDataFile(path).status, GameDataFileStatus::Missing);
    ASSERT_TRUE(WriteGameDataFile(path, GameData{true}));
    auto read = ReadGameDataFile(path);
    ASSERT_EQ(read.status, GameDataFileStatus::Loaded) << read.error;
    EXPECT_TRUE(read.data.isRated);

    ASSERT_TRUE(WriteGameDataFile(path, GameData{false}));
    read = ReadGameDataFile(path);
    ASSERT_EQ(read.status, GameDataFileStatus::Loaded) << read.error;
    EXPECT_FALSE(read.data.isRated);
    // The size equals that of a fresh encoding of the same value, so the second write neither
    // appended to the first nor left bytes of it behind.
    EXPECT_EQ(fs::file_size(path), EncodeGameDataFile(GameData{}).size());
    // The temporary file must have become the real one, not stayed next to it.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(GameDataFile, FilesThatAreNotAGameDataAreUnreadable) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each object is wrong in one respect only: the first has the right member in another class,
    // the second the right class with a member of another type. The leading "L" is not the cause,
    // as the next test loads an object that has it.
    nrbf::ClassObject otherClass{"L", "PlayerData", {{"isRated", nrbf::PrimitiveValue::Boolean(true)}}};
    nrbf::ClassObject wrongType{"L", "GameData", {{"isRated", nrbf::PrimitiveValue::Int32(1)}}};
    const Case cases[] = {
        {"empty file", {}},
        {"text", {'{', '}'}},
        {"another class", nrbf::WriteObject(otherClass)},
        {"isRated as an Int32", nrbf::WriteObject(wrongType)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(c.bytes);
        const auto read = ReadGameDataFile(path);
        EXPECT_EQ(read.status, GameDataFileStatus::Unreadable);
        EXPECT_FALSE(read.error.empty());
    }
}

TEST_F(GameDataFile, MissingMemberKeepsTheDefault) {
    // The right class with no members at all: it counts as loaded, and isRated keeps its initial
    // false.
    writeRaw(nrbf::WriteObject({"L", "GameData", {}}));
    const auto read = ReadGameDataFile(path);
    ASSERT_EQ(read.status, GameDataFileStatus::Loaded) << read.error;
    EXPECT_FALSE(read.data.isRated);
}

TEST_F(GameDataFile, FailedWriteLeavesThePreviousFile) {
    ASSERT_TRUE(WriteGameDataFile(path, GameData{true}));
    // A folder where the temporary file would go makes the write fail before the rename.
    fs::create_directories(path + ".tmp");
    std::string error;
    EXPECT_FALSE(WriteGameDataFile(path, GameData{false}, &error));
    EXPECT_FALSE(error.empty());
    const auto read = ReadGameDataFile(path);
    ASSERT_EQ(read.status, GameDataFileStatus::Loaded);
    // The first write stored true and the failed one tried false, so the value tells which of the
    // two is on disk.
    EXPECT_TRUE(read.data.isRated);
}

}  // namespace
}  // namespace framework
