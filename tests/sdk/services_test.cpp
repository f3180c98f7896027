// The social networks, the game service, the analytics back-ends and the push service on a
// desktop, through their SDK interfaces.
#include <atomic>
#include <fstream>

#include "engine/platform/analytics_sdk.h"
#include "engine/platform/facebook_sdk.h"
#include "engine/platform/game_service.h"
#include "engine/platform/platform_record.h"
#include "engine/platform/push_sdk.h"
#include "engine/platform/settings.h"
#include "engine/platform/twitter_sdk.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/desktop_sdks.h"
#include "engine/sdk/event_file.h"
#include "tests/sdk/sdk_test_support.h"

namespace engine::sdktest {
namespace {
using Services = SdkTest;

// Reads an event file with one JSON value per line. A file that does not exist gives an empty
// list; a blank or broken line makes parse throw and fails the test.
std::vector<nlohmann::json> lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
}

TEST_F(Services, FacebookLogInThenTheNameAndPictureFromTheGraph) {
    auto& fb = facebook::FB::Get();
    Settings::Set("sdk.facebook.userName", "Asha");
    Settings::Set("sdk.facebook.pictureUrl", "http://127.0.0.1:8787/picture.png");
    bool inited = false;
    fb.Init([&] { inited = true; });
    // 0.3 seconds is 18 frames, enough to pass the 0.2 second latency the fixture sets. The same
    // wait follows each request in these tests.
    Seconds(0.3);
    ASSERT_TRUE(inited);

    // The optional tells "no answer yet" from an answer with empty fields.
    std::optional<facebook::ILoginResult> login;
    fb.LogInWithReadPermissions({"public_profile", "email", "user_friends"}, [&](const facebook::ILoginResult& r) { login = r; });
    Seconds(0.3);
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->Error.empty());
    EXPECT_TRUE(fb.IsLoggedIn());

    std::string name, picture;
    fb.API("me?fields=name", facebook::HttpMethod::GET, [&](const facebook::IGraphResult& r) { name = nlohmann::json::parse(r.RawResult).value("name", ""); });
    // The picture request starts with a slash and the name request does not; both forms must be
    // understood. Its address sits one level down, under "data".
    fb.API("/me/picture?g&width=128&height=128&redirect=false", facebook::HttpMethod::GET,
           [&](const facebook::IGraphResult& r) { picture = nlohmann::json::parse(r.RawResult)["data"].value("url", ""); });
    Seconds(0.3);
    EXPECT_EQ(name, "Asha");
    EXPECT_EQ(picture, "http://127.0.0.1:8787/picture.png");

    fb.LogOut();
    std::string error;
    // Without a log-in the request is still answered, with Error filled in, so the callback runs
    // either way.
    fb.API("me?fields=name", facebook::HttpMethod::GET, [&](const facebook::IGraphResult& r) { error = r.Error; });
    Seconds(0.3);
    EXPECT_FALSE(error.empty()) << "no token after log-out";
}

TEST_F(Services, FacebookLogInOutcomes) {
    struct Case {
        const char* outcome;
        bool fill;
        bool cancelled, error;
    };
    // Cancelling sets Cancelled and leaves Error empty, while failing does the reverse. The third
    // case shows that fill set to false turns even a "complete" outcome into an error.
    for (Case c : {Case{"cancel", true, true, false}, Case{"fail", true, false, true}, Case{"complete", false, false, true}}) {
        SCOPED_TRACE(c.outcome);
        sdk::InstallDesktopStandIns();
        Behave("facebook", "outcome", c.outcome);
        Behave("facebook", "fill", c.fill);
        auto& fb = facebook::FB::Get();
        fb.Init(nullptr);
        Seconds(0.3);
        std::optional<facebook::ILoginResult> r;
        fb.LogInWithReadPermissions({"public_profile"}, [&](const facebook::ILoginResult& x) { r = x; });
        Seconds(0.3);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Cancelled, c.cancelled);
        EXPECT_EQ(!r->Error.empty(), c.error);
        EXPECT_FALSE(fb.IsLoggedIn());
    }
}

TEST_F(Services, FacebookSignInPanelWaitsForThePlayer) {
    Behave("facebook", "outcome", "manual");
    auto& fb = facebook::FB::Get();
    fb.Init(nullptr);
    Seconds(0.3);
    std::optional<facebook::ILoginResult> r;
    fb.LogInWithReadPermissions({"public_profile"}, [&](const facebook::ILoginResult& x) { r = x; });
    // A full second is five times the latency, so a missing result here means that the panel is
    // waiting for a press and not that the answer is late.
    Seconds(1);
    EXPECT_FALSE(r);
    ASSERT_TRUE(Press("SdkSignInOk"));
    Frames(1);
    ASSERT_TRUE(r);
    EXPECT_TRUE(fb.IsLoggedIn());
    EXPECT_FALSE(Shown("SdkSignInCanvas"));
}

TEST_F(Services, AppEventsAreDroppedUntilFacebookIsInitialised) {
    auto& fb = facebook::FB::Get();
    // The same event is sent before and after Init. Just one line in the file shows that the early
    // one was dropped, not held back and written later.
    fb.LogAppEvent("Level_Failed", 1.0f, {{"Level_Failed", 7}});
    fb.Init(nullptr);
    Seconds(0.3);
    fb.LogAppEvent("Level_Failed", 1.0f, {{"Level_Failed", 7}});
    auto got = lines(sdk::EventFilePath("facebook"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["event"], "Level_Failed");
    EXPECT_EQ(got[0]["value"], 1.0);
    EXPECT_EQ(got[0]["parameters"]["Level_Failed"], 7);
}

TEST_F(Services, TwitterSessionCarriesTheUserName) {
    Settings::Set("sdk.twitter.userName", "rail_fan");
    auto& tw = twitter::Twitter::Get();
    tw.Init();
    std::string name;
    tw.LogIn([&](const twitter::TwitterSession& s) { name = s.userName; }, [](const twitter::ApiError&) {});
    Seconds(0.3);
    EXPECT_EQ(name, "rail_fan");
    // Session() tests true after a log-in and false again right after LogOut, with no frame needed
    // between.
    ASSERT_TRUE(tw.Session());
    tw.LogOut();
    EXPECT_FALSE(tw.Session());

    Behave("twitter", "outcome", "fail");
    std::string error;
    tw.LogIn([](const twitter::TwitterSession&) {}, [&](const twitter::ApiError& e) { error = e.message; });
    Seconds(0.3);
    EXPECT_FALSE(error.empty());
}

TEST_F(Services, AnalyticsBackEndsEachKeepTheirOwnFile) {
    analytics::GameAnalytics::Get().Initialize();
    analytics::GameAnalytics::Get().NewDesignEvent("Level_Failed", 7.0f);
    // An event sent without a value must be written as null, so that it can be told from one whose
    // value is 0.
    analytics::GameAnalytics::Get().NewDesignEvent("Menu:Play");
    // Attributes here are strings and stay so in the file ("7"), while the data of the next call
    // keeps its number (7).
    analytics::Crashlytics::Get().LogCustom("Level_Failed", {{"Level_Failed", "7"}});
    analytics::EngineAnalytics::Get().CustomEvent("Level_Failed", {{"Level_Failed", 7}});

    auto ga = lines(sdk::EventFilePath("gameanalytics"));
    ASSERT_EQ(ga.size(), 2u);
    EXPECT_EQ(ga[0]["value"], 7.0);
    EXPECT_TRUE(ga[1]["value"].is_null());
    auto cr = lines(sdk::EventFilePath("crashlytics"));
    ASSERT_EQ(cr.size(), 1u);
    EXPECT_EQ(cr[0]["attributes"]["Level_Failed"], "7");
    auto en = lines(sdk::EventFilePath("engineanalytics"));
    ASSERT_EQ(en.size(), 1u);
    EXPECT_EQ(en[0]["data"]["Level_Failed"], 7);

    // Besides the separate files there is one common record in call order: two events from the
    // first back-end and one from each of the others make four.
    auto record = PlatformRecord::Section("analytics");
    ASSERT_EQ(record.size(), 4u);
    std::vector<std::string> order;
    for (auto& e : record) order.push_back(e["backend"]);
    EXPECT_EQ(order, (std::vector<std::string>{"GameAnalytics", "GameAnalytics", "Crashlytics", "EngineAnalytics"}));
}

// Turns the game service's callbacks into plain return values by running frames until the answer
// is in. The callbacks write to locals by reference, so the 0.3 seconds in each helper must stay
// longer than the service's latency, or an answer could come after the helper has returned.
class GameServiceTest : public SdkTest {
protected:
    bool signIn() {
        std::optional<bool> ok;
        auto& s = gameservice::GameService::Get();
        s.InitializeInstance(gameservice::ClientConfiguration::DefaultConfiguration());
        s.Activate();
        s.Authenticate([&](bool b, const std::string&) { ok = b; });
        Seconds(0.3);
        // No answer at all counts as a failed sign-in.
        return ok.value_or(false);
    }
    gameservice::SavedGameRequestStatus open(const std::string& name, gameservice::SavedGameMetadata& meta) {
        std::optional<gameservice::SavedGameRequestStatus> st;
        gameservice::GameService::Get().SavedGame().OpenWithAutomaticConflictResolution(
            name, gameservice::DataSource::ReadCacheOrNetwork, gameservice::ConflictResolutionStrategy::UseMostRecentlySaved,
            [&](gameservice::SavedGameRequestStatus s, const gameservice::SavedGameMetadata& m) {
                st = s;
                meta = m;
            });
        Seconds(0.3);
        // TimeoutError stands for a callback that never came, so a test that expects another
        // status fails instead of reading an empty optional.
        return st.value_or(gameservice::SavedGameRequestStatus::TimeoutError);
    }
    // Both st and the text change only in the callback; without an answer the caller keeps its old
    // status and gets an empty string.
    std::string read(const gameservice::SavedGameMetadata& meta, gameservice::SavedGameRequestStatus& st) {
        std::string text;
        gameservice::GameService::Get().SavedGame().ReadBinaryData(meta, [&](gameservice::SavedGameRequestStatus s, const std::vector<std::uint8_t>& b) {
            st = s;
            text.assign(b.begin(), b.end());
        });
        Seconds(0.3);
        return text;
    }
};

TEST_F(GameServiceTest, SavedGamesOutliveTheRunInTheDataFolder) {
    ASSERT_TRUE(signIn());
    gameservice::SavedGameMetadata meta;
    ASSERT_EQ(open("GameName", meta), gameservice::SavedGameRequestStatus::Success);
    gameservice::SavedGameRequestStatus st{};
    EXPECT_EQ(read(meta, st), "") << "a new saved game has no bytes";
    EXPECT_EQ(st, gameservice::SavedGameRequestStatus::Success);

    std::string body = R"({"isRated":true})";
    std::optional<gameservice::SavedGameRequestStatus> committed;
    gameservice::GameService::Get().SavedGame().CommitUpdate(meta, {}, std::vector<std::uint8_t>(body.begin(), body.end()),
                                                            [&](gameservice::SavedGameRequestStatus s, const gameservice::SavedGameMetadata&) { committed = s; });
    Seconds(0.3);
    ASSERT_EQ(committed, gameservice::SavedGameRequestStatus::Success);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "gameservice" / "saves" / "GameName"));

    sdk::InstallDesktopStandIns();  // a later run
    ASSERT_TRUE(signIn());
    ASSERT_EQ(open("GameName", meta), gameservice::SavedGameRequestStatus::Success);
    EXPECT_EQ(read(meta, st), body);
}

TEST_F(GameServiceTest, SavedGameFailures) {
    gameservice::SavedGameMetadata meta;
    // The sign-in check is made on a valid name, so the error can come only from the missing
    // sign-in.
    EXPECT_EQ(open("GameName", meta), gameservice::SavedGameRequestStatus::AuthenticationError) << "not signed in";
    ASSERT_TRUE(signIn());
    // A name is a file name in one folder, never a path.
    for (const char* bad : {"../outside", "a/b", ".hidden", ""}) EXPECT_EQ(open(bad, meta), gameservice::SavedGameRequestStatus::BadInputError) << bad;
    Behave("gameservice", "savedGameOutcome", "openFail");
    EXPECT_EQ(open("GameName", meta), gameservice::SavedGameRequestStatus::InternalError);
    // With this outcome opening still succeeds and just the read fails, which is why the open is
    // asserted first: the read needs its metadata.
    Behave("gameservice", "savedGameOutcome", "readFail");
    ASSERT_EQ(open("GameName", meta), gameservice::SavedGameRequestStatus::Success);
    gameservice::SavedGameRequestStatus st{};
    read(meta, st);
    EXPECT_EQ(st, gameservice::SavedGameRequestStatus::InternalError);
}

TEST_F(GameServiceTest, SignInAndTheServicePanels) {
    // With fill off the sign-in is refused, and the leaderboard call after it must open nothing.
    Behave("gameservice", "fill", false);
    EXPECT_FALSE(signIn());
    gameservice::GameService::Get().ShowLeaderboardUI();
    Frames(1);
    EXPECT_FALSE(Shown("SdkListCanvas")) << "no screens before sign-in";

    Behave("gameservice", "fill", true);
    ASSERT_TRUE(signIn());
    auto& s = gameservice::GameService::Get();
    s.ReportScore(640, "leaderboard_xp");
    s.ReportScore(300, "leaderboard_xp");  // the best score stays
    // Progress of 100 is what the achievements panel later lists as "unlocked".
    s.ReportProgress("achievement_first_level", 100);
    s.ShowLeaderboardUI();
    Frames(1);
    EXPECT_EQ(TextOf("SdkListLine0"), "leaderboard_xp   640");
    // Both panels name their first line "SdkListLine0", so the leaderboard is closed before the
    // next panel opens; otherwise the lookup could find the old line.
    ASSERT_TRUE(Press("SdkPanelClose"));
    s.ShowAchievementsUI();
    Frames(1);
    EXPECT_EQ(TextOf("SdkListLine0"), "achievement_first_level   unlocked");
}

TEST_F(Services, GameServiceAnswersOnTheWorkerWhenAsked) {
    Behave("gameservice", "thread", "worker");
    // The callback runs on another thread. It writes the thread id first and sets this atomic
    // last, so once the test sees true the id can be read too.
    std::atomic<bool> done{false};
    std::thread::id where;
    gameservice::GameService::Get().Authenticate([&](bool, const std::string&) {
        where = std::this_thread::get_id();
        done = true;
    });
    Seconds(0.3);
    ASSERT_TRUE(done);
    EXPECT_EQ(where, sdk::AnswerQueue::workerThreadId());
}

TEST_F(Services, PushServiceStartsOnlyAfterItsInitEnds) {
    auto& p = push::PushService::Get();
    p.SetLogLevel(push::LogLevel::VERBOSE, push::LogLevel::NONE);
    p.StartInit("app-id");
    // StartInit alone leaves the service stopped; EndInit is the call that starts it. The record
    // still holds the StartInit call with its app id.
    EXPECT_FALSE(p.started());
    p.EndInit();
    EXPECT_TRUE(p.started());
    EXPECT_EQ(PlatformRecord::Find("sdk", {{"service", "push"}, {"op", "StartInit"}}).at(0)["appId"], "app-id");
}

}  // namespace
}  // namespace engine::sdktest
