// A store the player's account cannot write (a read-only file or folder, a file another user
// owns, a write-ahead log that is a folder) is the player's progress all the same: the game runs
// on a copy of it, says so in the log and on screen, and leaves the file exactly where and as it
// was. Run as an unprivileged user: as root, the game is started as uid/gid 65534 ("nobody"),
// since root may write any file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/binary_case.h"

namespace {

namespace fs = std::filesystem;
using app::test::ReadText;

constexpr int kNobody = 65534;

struct Lockout {
    const char* name;
    std::function<void(const fs::path& data)> lock;
    bool anotherOwner;  // the store belongs to a user other than the one playing
};

void PrintTo(const Lockout& c, std::ostream* os) { *os << c.name; }

class UnwritableStore : public ::testing::TestWithParam<Lockout> {
protected:
    fs::path dir;
    void SetUp() override {
        dir = app::test::MakeCaseFolder("railrun-store-lockout");
        ASSERT_FALSE(dir.empty());
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "out");
        app::test::SeedStore(dir / "data" / "prefs.db");
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir / "data", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
};

TEST_P(UnwritableStore, IsLeftUntouchedAndTheGamePlaysOnACopy) {
    const Lockout& c = GetParam();
    const bool root = ::geteuid() == 0;
    if (c.anotherOwner && !root) GTEST_SKIP() << "needs root, to start the game as another user";
    if (root && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs setpriv to drop root";

    // Everyone may read the case's files and write the report; the data folder is the player's.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "out", fs::perms::all);
    std::ofstream(dir / "case.json") << R"({"settings": {"hub": {"NextScene": ""}}, "steps": [{"frames": 5}]})";
    if (root && !c.anotherOwner) {
        for (const fs::path& p : {dir / "data", dir / "data" / "prefs.db"}) {
            ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0) << p;
        }
    }
    c.lock(dir / "data");
    const std::string bytes = ReadText(dir / "data" / "prefs.db");
    ASSERT_FALSE(bytes.empty());

    std::string command = std::string(RAILRUN_BINARY) + " scenario " + (dir / "case.json").string() + " --data-dir " +
                          (dir / "data").string() + " --out " + (dir / "out" / "report.json").string();
    if (root)
        command = "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
                  " --clear-groups " + command;
    const app::test::CommandRun run = app::test::RunCommand(command, dir / "out");

    EXPECT_EQ(run.status, 0) << run.stderrText.substr(0, 4000);
    EXPECT_NE(run.stderrText.find("left it untouched and playing on an in-memory copy"), std::string::npos)
        << run.stderrText.substr(0, 4000);
    const nlohmann::json report = nlohmann::json::parse(ReadText(dir / "out" / "report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["store"].value("TotalMoney", 0), 4242);
    EXPECT_EQ(report["store"].value("LevelsUnlocked", 0), 5);
    EXPECT_NE(report["texts"].value("StoreNotice", "").find("Progress cannot be saved"), std::string::npos)
        << report["texts"].dump();

    EXPECT_TRUE(ReadText(dir / "data" / "prefs.db") == bytes) << "the store file changed";
    EXPECT_EQ(app::test::MovedAside(dir / "data"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableStore,
    ::testing::Values(
        Lockout{"file_read_only",
                [](const fs::path& data) {
                    fs::permissions(data / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                },
                false},
        Lockout{"folder_read_only",
                [](const fs::path& data) {
                    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
                },
                false},
        Lockout{"write_ahead_log_is_a_folder", [](const fs::path& data) { fs::create_directories(data / "prefs.db-wal"); },
                false},
        // Root's file in root's folder, both readable by everyone.
        Lockout{"owned_by_another_user",
                [](const fs::path& data) {
                    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
                    fs::permissions(data / "prefs.db", fs::perms::owner_read | fs::perms::owner_write |
                                                           fs::perms::group_read | fs::perms::others_read);
                },
                true}),
    [](const ::testing::TestParamInfo<Lockout>& i) { return std::string(i.param.name); });

}  // namespace
