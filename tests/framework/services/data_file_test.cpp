// The framework data file on the way into the game, and its cloud copy.
#include <fstream>
#include <optional>

#include "engine/scene/scene_manager.h"
#include "framework/hub/plugin_manager.h"
#include "framework/services/game_data.h"
#include "framework/services/game_data_handler.h"
#include "framework/services/google_play_games_handler.h"
#include "services_test_support.h"

namespace servicestest {
namespace {

using framework::GameData;
using framework::GameDataHandler;
using framework::GooglePlayGamesHandler;

// The record stored in the file, or nothing when it is missing or unreadable.
std::optional<GameData> OnDisk(const std::filesystem::path& p) {
    // Goes through the framework's own reader, so a check on the result covers the stored format
    // as well as the flag. A status other than Loaded becomes nullopt, so callers test for a value
    // first and can't tell a missing file from a damaged one.
    framework::GameDataFileRead read = framework::ReadGameDataFile(p.string());
    if (read.status != framework::GameDataFileStatus::Loaded) return std::nullopt;
    return read.data;
}

// Bypasses the framework's encoder so a test can plant content the reader must reject. Binary mode
// keeps the bytes exactly as given, and the temporary stream is destroyed at the end of the
// statement, so the file is closed before a following Start reads it.
void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// One state of the data folder before an offline start, and what that start must make of it.
struct StartCase {
    const char* name;
    // May be empty, as in NoFile; the test checks it before calling.
    std::function<void(const std::filesystem::path&)> before;  // what the folder holds
    bool expectRated;
    // A missing file is an ordinary first start and logs nothing; the error line is expected just
    // for a file that exists but can't be decoded.
    bool expectErrorLine;
};

// Plain TEST_F tests can share this fixture with the table, provided they don't call GetParam,
// which has a value only in the TEST_P runs.
class OfflineStart : public ServicesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(OfflineStart, LoadsOrReplacesTheRecordAndReachesTheMenu) {
    const StartCase& c = GetParam();
    // Has to happen before Start, because the start-up scene is what loads the record.
    if (c.before) c.before(DataFile());
    Start(false);
    GameDataHandler* handler = GameDataHandler::Instance;
    ASSERT_TRUE(handler && handler->GameData);
    EXPECT_EQ(handler->GameData->isRated, c.expectRated);
    // Reading the file back shows that a missing or damaged one was replaced on disk too, not just
    // by a default in memory.
    std::optional<GameData> disk = OnDisk(DataFile());
    ASSERT_TRUE(disk) << "the start writes a readable GameData.dat";
    EXPECT_EQ(disk->isRated, c.expectRated);
    EXPECT_EQ(Logged("GameData.dat could not be read"), c.expectErrorLine);
    EXPECT_EQ(scenes.back(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(
    Files, OfflineStart,
    ::testing::Values(
        StartCase{"NoFile", {}, false, false},
        StartCase{"RatedFile", [](const auto& p) { framework::WriteGameDataFile(p.string(), GameData{true}); }, true, false},
        StartCase{"Garbage", [](const auto& p) { WriteRaw(p, "not a record at all"); }, false, true},
        StartCase{"Truncated",
                  [](const auto& p) {
                      // Half of a valid encoding of a rated record. The expected flag is false, so
                      // a loader that accepted the partial bytes and still saw the rating would
                      // fail the case.
                      auto bytes = framework::EncodeGameDataFile(GameData{true});
                      WriteRaw(p, std::string(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
                  },
                  false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineStart, RatingSurvivesPauseAndRestart) {
    Start(false);
    GameDataHandler::Instance->GameData->isRated = true;
    // The flag was changed in memory only, so the pause is what has to save it. Restart then
    // rebuilds the world, and the true seen afterwards can come only from the file.
    engine::World::Get().ApplicationPause(true);
    EXPECT_EQ(OnDisk(DataFile())->isRated, true) << "pausing writes the file";
    Restart(false);
    EXPECT_TRUE(GameDataHandler::Instance->GameData->isRated);
    // The local record is also available as JSON text, in the same shape as the cloud copy used in
    // the cases below.
    EXPECT_EQ(GameDataHandler::Instance->getLocalGameData(DataFile().string()), R"({"isRated":true})");
}

// ---- cloud reconciliation -------------------------------------------------------------------

struct CloudCase {
    const char* name;
    std::string cloud;
    // No value means the file is removed, while false means a file holding an unrated record. The
    // difference matters: with a rated cloud copy, no file ends as rated but a false file ends as
    // unrated.
    std::optional<bool> local;  // the device's file, if any
    bool expectRated;
    // Texts uploaded to the saved game, in order; empty when the cloud copy was adopted and
    // nothing had to be sent back.
    std::vector<std::string> expectCommits;
    // Exact error-level lines that name the two sources, in the order they were logged.
    std::vector<std::string> expectLines;
};

class CloudData : public ServicesTest, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(CloudData, DeviceFileWinsAndCloudSeedsANewDevice) {
    const CloudCase& c = GetParam();
    // Start-up itself leaves a GameData.dat behind, so the device file is arranged after it.
    // Removing the file earlier would have no effect on the sign-in.
    Start(true);
    if (c.local) framework::WriteGameDataFile(DataFile().string(), GameData{*c.local});
    else std::filesystem::remove(DataFile());
    Stand().cloud = c.cloud;
    // Start has already logged lines and loaded Menu. Without these two clears, the wait below
    // would end at once on the old scene and start-up lines could mix with the expected ones.
    log.clear();
    scenes.clear();
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::SignInType::CLOUD_DATA);
    ASSERT_TRUE(PumpUntil([this] { return !scenes.empty(); })) << "moves on to the game's first scene";
    EXPECT_EQ(scenes.back(), "Menu");
    ASSERT_TRUE(GameDataHandler::Instance->GameData);
    EXPECT_EQ(GameDataHandler::Instance->GameData->isRated, c.expectRated);
    ASSERT_TRUE(OnDisk(DataFile()));
    EXPECT_EQ(OnDisk(DataFile())->isRated, c.expectRated);
    EXPECT_EQ(Stand().commits, c.expectCommits);
    std::vector<std::string> lines;
    // Keeps error lines that begin with one of the two prefixes; rfind with position 0 matches
    // only at the start of the text. Other output of the sign-in doesn't affect the comparison.
    for (const auto& l : log)
        if (l.error && (l.text.rfind("Local Data::::", 0) == 0 || l.text.rfind("Cloud Data::::", 0) == 0)) lines.push_back(l.text);
    EXPECT_EQ(lines, c.expectLines);
    auto open = SdkOf("gameservice");
    // Index 0 is the Authenticate call and index 1 the Open. The event list isn't cleared after
    // Start, so this also relies on start-up making no game service call of its own.
    ASSERT_GE(open.size(), 2u);
    EXPECT_EQ(open[1]["filename"], "GameName");
    EXPECT_EQ(open[1]["strategy"], int(engine::gameservice::ConflictResolutionStrategy::UseMostRecentlySaved));
}

// "Both" shows the precedence: the device says false and the cloud true, so the record ends as
// false and false is uploaded over the cloud's true. "OnlyCloud" is the one row without a commit,
// since the device takes over what the cloud already holds.
INSTANTIATE_TEST_SUITE_P(
    Table, CloudData,
    ::testing::Values(
        CloudCase{"NeitherHasOne", "", std::nullopt, false, {R"({"isRated":false})"},
                  {"Local Data::::New Data", "Cloud Data::::New Data"}},
        CloudCase{"OnlyDevice", "", true, true, {R"({"isRated":true})"}, {R"(Local Data::::{"isRated":true})"}},
        CloudCase{"OnlyCloud", R"({"isRated":true})", std::nullopt, true, {}, {R"(Cloud Data::::{"isRated":true})"}},
        CloudCase{"Both", R"({"isRated":true})", false, false, {R"({"isRated":false})"},
                  {R"(Local Data::::{"isRated":false})", R"(Cloud Data::::{"isRated":true})"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudData, UnreadSavedGameFallsBackToTheDeviceFile) {
    Start(true);
    framework::WriteGameDataFile(DataFile().string(), GameData{true});
    Stand().gsReadSucceeds = false;
    Stand().cloud = R"({"isRated":false})";
    scenes.clear();
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::SignInType::CLOUD_DATA);
    ASSERT_TRUE(PumpUntil([this] { return !scenes.empty(); }));
    EXPECT_TRUE(GameDataHandler::Instance->GameData->isRated);
    // A cloud copy that couldn't be read must not be overwritten with the device's record.
    EXPECT_TRUE(Stand().commits.empty());
}

TEST_F(CloudData, UnopenedSavedGameContinuesWithoutLoading) {
    Start(true);
    // Dropping the record from memory makes a load visible: the file is still on disk, so a
    // handler that read it after the failed open would leave a record here.
    GameDataHandler::Instance->GameData.reset();
    Stand().gsOpenSucceeds = false;
    scenes.clear();
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::SignInType::CLOUD_DATA);
    ASSERT_TRUE(PumpUntil([this] { return !scenes.empty(); }));
    EXPECT_FALSE(GameDataHandler::Instance->GameData);
}

// ---- game service sign-in -------------------------------------------------------------------

TEST_F(CloudData, OfflineSignInToastsExceptForTheSilentOne) {
    Start(false);
    // Removes plugin calls made during start-up, so the toast count starts from zero.
    engine::JavaRuntime::ClearCalls();
    framework::PluginManager::Instance->ShowAcheivments();
    auto toasts = PluginCalls("showMessage");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(engine::JavaValueText(toasts[0].args[0]), "Internet Not Available");
    framework::PluginManager::Instance->GoogleSignIn();
    // The call list is cumulative, so a count that stays at 1 means the second request showed no
    // toast.
    EXPECT_EQ(PluginCalls("showMessage").size(), 1u) << "a NONE sign-in offline does nothing";
    EXPECT_TRUE(SdkOf("gameservice").empty());
}

TEST_F(CloudData, SilentSignInReloadsTheSceneOnlyWhenNotAlreadyThere) {
    Start(true);
    scenes.clear();
    framework::PluginManager::Instance->GoogleSignIn();
    // A fixed number of frames, because the expected result is that no scene loads and there is
    // nothing to wait for.
    Frames(3);
    EXPECT_TRUE(GooglePlayGamesHandler::Instance->isSignIn);
    EXPECT_TRUE(scenes.empty()) << "already in the game's first scene";
    EXPECT_TRUE(Logged("Authentication::::True"));

    framework::PluginManager::Instance->GoogleSignIn();  // signed in: signs out
    EXPECT_FALSE(GooglePlayGamesHandler::Instance->isSignIn);
    // The previous call signed out, so the next one signs in again and meets this refusal. Unlike
    // the successful silent sign-in above, the refused one does load the scene.
    Stand().gsAuthSucceeds = false;
    framework::PluginManager::Instance->GoogleSignIn();
    ASSERT_TRUE(PumpUntil([this] { return !scenes.empty(); })) << "a failed sign-in still moves on";
    EXPECT_TRUE(Logged("Authentication::::False"));
}

TEST_F(CloudData, SignInReachesTheGameSceneBesideTheHouseAdPictureStep) {
    // The shipped start-up scene also puts the house-ad picture step on the hub object; the
    // sign-in's way on is the start-up ad's, and that step has none.
    services.push_back("HalvexAdHandler_Halvex");
    // The Startup builder reads the list when the scene loads, so the extra component has to be
    // added to it before this call.
    Start(true);
    using Type = GooglePlayGamesHandler::SignInType;
    for (Type type : {Type::CLOUD_DATA, Type::NONE}) {
        SCOPED_TRACE(int(type));
        Stand().gsAuthSucceeds = type != Type::NONE;  // a refused silent sign-in moves on as well
        log.clear();
        scenes.clear();
        GooglePlayGamesHandler::Instance->SignIn(type);
        ASSERT_TRUE(PumpUntil([this] { return !scenes.empty(); })) << "moves on to the game's first scene";
        EXPECT_EQ(scenes.back(), "Menu");
        // Moving on must not be sent to a component that lacks the operation, by either route.
        for (const auto& l : log) EXPECT_EQ(l.text.find("has no operation"), std::string::npos) << l.text;
    }
}

TEST_F(CloudData, ScreensOpenAfterSignInAndReportsNeedTheNetwork) {
    Start(true);
    framework::PluginManager::Instance->ShowLeaderboard();
    framework::PluginManager::Instance->ShowAcheivments();
    framework::PluginManager::Instance->UnlockAchievment("ach_first");
    // Switched off after the other calls, so only the score report meets the missing network. It
    // leaves no ReportScore event in the list below.
    framework::PluginManager::Instance->isInternetAvailable = false;
    framework::PluginManager::Instance->PushScoreToLeaderboard("lb", 900);
    std::vector<std::string> calls;
    for (const auto& e : SdkOf("gameservice")) calls.push_back(e["call"]);
    // Opening a screen authenticates first, even when an earlier call already succeeded, hence the
    // second Authenticate. Unlocking an achievement goes straight to ReportProgress.
    EXPECT_EQ(calls, (std::vector<std::string>{"Authenticate", "ShowLeaderboardUI", "Authenticate", "ShowAchievementsUI",
                                               "ReportProgress"}));
    // The last event is still the unlock, because the score was not sent; 100 percent progress
    // unlocks an achievement in one step.
    EXPECT_EQ(SdkOf("gameservice").back()["progress"], 100.0);
}

}  // namespace
}  // namespace servicestest
