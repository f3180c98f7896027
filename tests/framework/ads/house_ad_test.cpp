// The house ad end to end: the picture step of start-up against a cpp-httplib server on
// 127.0.0.1 (once a day, per advertised game, secure links kept secure, failures not holding
// start-up), then "BaseScene" showing it, its tap opening the store page and every way on to
// the game's first scene.
#include <httplib.h>

#include <algorithm>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/net/net.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/render/png_file.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/core/world.h"
#include "framework/ads/admob_handler_halvex.h"
#include "framework/ads/halvex_ad_handler_halvex.h"
#include "framework/ads/menu_ad_handler_halvex.h"
#include "framework/hub/component_lookup.h"
#include "framework/services/framework_keys.h"
#include "tests/framework/ads/ads_fixture.h"

namespace ads_test {
namespace {

using framework::ADS;
using framework::HalvexAdHandler_Halvex;
using framework::MenuAdHandler_Halvex;

// Paints a 600 by 372 picture, encodes it with the engine's own PNG writer and reads the file
// back, so the server hands out bytes the engine can decode. The green channel climbs with the
// column: column 300 gives 300 * 255 / 600 = 127 and column 599 gives 254. The writer is checked
// with EXPECT because ASSERT cannot be used in a function that returns a value.
std::string PictureBytes(const std::filesystem::path& scratch) {
    std::vector<std::uint8_t> rgba(600 * 372 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 30;
        rgba[i + 1] = std::uint8_t((i / 4) % 600 * 255 / 600);
        rgba[i + 2] = 200;
        rgba[i + 3] = 255;
    }
    const auto path = scratch / "served.png";
    EXPECT_TRUE(engine::WritePng(path.string(), 600, 372, rgba));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds a picture server on its own thread to the ads fixture. Tests change the configuration first
// and run the picture step or load the scene afterwards, then judge by hits, the stored keys and
// the active scene.
class HouseAd : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        picture = PictureBytes(dir);
        server.Get("/ad.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(picture, "image/png");
        });
        server.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 404;
        });
        // One request per connection leaves no idle keep-alive connection for the shutdown in
        // TearDown to wait on.
        server.set_keep_alive_max_count(1);
        // Binding happens here, before the thread starts, so the port is known when Url builds the
        // links; a failed bind gives a negative port and ends the set-up with no thread running.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        common().MenuAd.HalvexAd = {Url("/ad.png"), Url("/ad.png"), "com.railrun.metro"};
    }
    void TearDown() override {
        server.stop();
        // stop() makes listen_after_bind return, so the join can end. The thread is not joinable
        // when SetUp gave up before starting it.
        if (thread.joinable()) thread.join();
        AdsTest::TearDown();
    }
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }
    // The hub's picture step of start-up; it ends by handing over to "BaseScene".
    void RunPictureStep() {
        ASSERT_TRUE(framework::CallOp(framework::FindLive("HalvexAdHandler_Halvex"), "Initialize"));
        ASSERT_TRUE(PumpUntil([] { return HalvexAdHandler_Halvex::Instance->isIntialized; }));
        ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "BaseScene"; }));
        Frames(5);
    }
    static bool PanelShown() {
        MenuAdHandler_Halvex* m = MenuAdHandler_Halvex::Instance;
        return m && m->MenuAd.get() && m->MenuAd->activeSelf();
    }
    // Writes midnight of a day counted back from the device clock, month first. A negative count
    // gives a day ahead: -3 subtracts minus three days of 86400 seconds, which lands three days in
    // the future.
    static std::string DaysAgo(int days) {
        const long long t = engine::DeviceClock::NowSeconds() - days * 86400LL;
        const engine::LocalDateTime d = engine::DeviceClock::FromSeconds(t);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d 00:00:00", d.month, d.day, d.year);
        return buf;
    }
    // Puts the picture on disk without touching the stored keys or the hit count. Its bytes equal
    // the served ones, so only hits tells a kept picture from a fresh download. Binary mode keeps
    // the platform from rewriting newline bytes inside the PNG.
    void KeepOldPicture() {
        std::ofstream(HalvexAdHandler_Halvex::PicturePath(), std::ios::binary) << picture;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because the server's threads count while the test thread reads.
    std::atomic<int> hits{0};
    // Filled before the server starts and left unchanged afterwards, so the handlers read it
    // without a lock.
    std::string picture;
};

struct ScheduleCase {
    const char* name;
    const char* storedPackage;  // null: no key
    int storedDaysAgo;          // with a stored package: the stored date; <-1000: no date key
    bool download;
};

class HouseAdSchedule : public HouseAd, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(HouseAdSchedule, PictureIsFetchedAtMostOnceADayPerGame) {
    const ScheduleCase& c = GetParam();
    if (c.storedPackage) engine::PlayerPrefs::SetString(framework::keys::PreviousAdPkg, c.storedPackage);
    if (c.storedDaysAgo > -1000) engine::PlayerPrefs::SetString(framework::keys::MENUAD_DOWNLOADED, DaysAgo(c.storedDaysAgo));
    // A picture from an earlier day is on disk whenever a download was made before.
    if (c.storedPackage) KeepOldPicture();

    RunPictureStep();
    EXPECT_EQ(hits.load(), c.download ? 1 : 0);
    if (c.download) {
        EXPECT_EQ(engine::PlayerPrefs::GetString(framework::keys::PreviousAdPkg), "com.railrun.metro");
        EXPECT_EQ(engine::PlayerPrefs::GetString(framework::keys::MENUAD_DOWNLOADED), HalvexAdHandler_Halvex::TodayText());
    }
    // Either way the picture on disk is shown in "BaseScene".
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(MenuAdHandler_Halvex::isAdLoaded);
    ASSERT_NE(MenuAdHandler_Halvex::Instance->menuAdTexture, nullptr);
    EXPECT_EQ(MenuAdHandler_Halvex::Instance->menuAdTexture->width, 600);
    EXPECT_FALSE(MenuAdHandler_Halvex::Instance->menuAdTexture->mipmaps);
}

// A stored date of today or later holds back the download, but only for the same package:
// ClockMovedBack stores a day three days ahead and expects no request, while OtherGameToday stores
// today for another package and expects one. A missing date counts as due, even with the package
// known and a picture on disk.
INSTANTIATE_TEST_SUITE_P(
    Ads, HouseAdSchedule,
    ::testing::Values(ScheduleCase{"FirstRun", nullptr, -2000, true},
                      ScheduleCase{"SameGameYesterday", "com.railrun.metro", 1, true},
                      ScheduleCase{"SameGameToday", "com.railrun.metro", 0, false},
                      ScheduleCase{"ClockMovedBack", "com.railrun.metro", -3, false},
                      ScheduleCase{"OtherGameToday", "com.railrun.freight", 0, true},
                      ScheduleCase{"NoStoredDate", "com.railrun.metro", -2000, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedDownloadCase {
    const char* name;
    const char* path;
    const char* scheme;
};

class HouseAdFailedDownload : public HouseAd, public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(HouseAdFailedDownload, StartUpGoesOnToTheGame) {
    const FailedDownloadCase& c = GetParam();
    common().MenuAd.HalvexAd.Landscape_Link = Url(c.path, c.scheme);
    ASSERT_TRUE(framework::CallOp(framework::FindLive("HalvexAdHandler_Halvex"), "Initialize"));
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu" && HalvexAdHandler_Halvex::Instance->isIntialized; }) ||
                ActiveScene() == "Menu");
    Frames(5);
    EXPECT_EQ(ActiveScene(), "Menu") << "no picture: straight on to the game";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(framework::keys::MENUAD_DOWNLOADED)) << "the next run tries again";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(framework::keys::PreviousAdPkg));
    EXPECT_FALSE(std::filesystem::exists(HalvexAdHandler_Halvex::PicturePath()));
    EXPECT_GE(CountingGameData::loads, 1) << "the framework's data is loaded on the way in";
    // The address asked for is the configured one: a secure link is never made plain.
    const auto& requests = engine::Net::RequestLog();
    // A single entry also rules out a second attempt, such as a retry under the other scheme.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, Url(c.path, c.scheme));
}

INSTANTIATE_TEST_SUITE_P(Ads, HouseAdFailedDownload,
                         ::testing::Values(FailedDownloadCase{"NotFound", "/missing.png", "http"},
                                           // The test server speaks plain HTTP only: kept
                                           // secure, the request cannot succeed against it.
                                           FailedDownloadCase{"SecureLinkStaysSecure", "/ad.png", "https"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks from the server's side what the request log shows from the client's: a request turned
// into plain HTTP would reach the picture handler and raise hits. The wait for isIntialized
// matters, because a count read before the step ended could be zero in any case.
TEST_F(HouseAd, SecureLinkIsNeverFetchedInPlain) {
    common().MenuAd.HalvexAd.Landscape_Link = Url("/ad.png", "https");
    ASSERT_TRUE(framework::CallOp(framework::FindLive("HalvexAdHandler_Halvex"), "Initialize"));
    ASSERT_TRUE(PumpUntil([] { return HalvexAdHandler_Halvex::Instance->isIntialized; }));
    EXPECT_EQ(hits.load(), 0) << "the picture was served over plain http";
}

struct TapCase {
    const char* name;
    const char* package;
    const char* opened;  // null: nothing opened
};

class HouseAdTap : public HouseAd, public ::testing::WithParamInterface<TapCase> {};

// Both branches must end in the game's first scene: an opened store page leads there on return
// from the pause, a refused tap leaves the panel up until Close is pressed.
TEST_P(HouseAdTap, TapOpensTheStorePageOfAValidPackageOnly) {
    const TapCase& c = GetParam();
    common().MenuAd.HalvexAd.PackageName = c.package;
    RunPictureStep();
    ASSERT_TRUE(PanelShown());
    engine::GameObject* picture = engine::GameObject::Find("menuAd");
    ASSERT_NE(picture, nullptr);
    picture->GetComponent<engine::Button>()->Press();
    const auto& opened = engine::Application::openedURLs();
    if (c.opened) {
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].second, c.opened);
        // Back from the store: the panel closes and the game goes on.
        engine::World::Get().ApplicationPause(true);
        engine::World::Get().ApplicationPause(false);
        ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu"; }));
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(PanelShown()) << "the close control still leads on";
        engine::GameObject::Find("Close")->GetComponent<engine::Button>()->Press();
        ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu"; }));
    }
    EXPECT_GE(CountingGameData::loads, 1);
}

// The package goes into a query, so an ampersand would start a second parameter: InjectedQuery
// must be refused as a whole, not cut at the ampersand. OtherScheme tries a full address in place
// of a package name.
INSTANTIATE_TEST_SUITE_P(
    Ads, HouseAdTap,
    ::testing::Values(TapCase{"ValidPackage", "com.railrun.metro", "market://details?id=com.railrun.metro"},
                      TapCase{"InjectedQuery", "com.railrun.metro&referrer=x", nullptr},
                      TapCase{"OtherScheme", "intent://evil#Intent;end", nullptr},
                      TapCase{"Empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
    const char* name;
    std::vector<ADS> menuAds;
    bool admobLoaded;
    bool pictureOnDisk;
    const char* shows;  // "admob", "house" or "none"
};

class StartupWalk : public HouseAd, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(StartupWalk, ShowsTheFirstAvailableAdOrGoesOn) {
    const WalkCase& c = GetParam();
    config().MenuAds = c.menuAds;
    if (c.pictureOnDisk) KeepOldPicture();
    auto* admob = framework::AdmobHandler_Halvex::Instance.get();
    ASSERT_NE(admob, nullptr);
    // The scripted SDK takes fill at the moment of the request, so it has to be set before
    // RequestInterstitial; Deliver then settles the load before the scene asks for an ad.
    ScriptOf("ADMOB").fill = c.admobLoaded;
    admob->RequestInterstitial(framework::RequestPage::Menu_Page);
    Deliver();
    ASSERT_EQ(admob->IsInterstitialLoaded(), c.admobLoaded);

    // The picture step is left out here, so the house ad can come only from the file on disk.
    engine::SceneManager::LoadScene("BaseScene");
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "BaseScene"; }));
    Frames(5);
    const std::string shows = c.shows;
    if (shows == "admob") {
        // Show counts at once but its close event waits in the queue, which keeps the scene in
        // place until Deliver below.
        EXPECT_EQ(ScriptOf("ADMOB").interstitialShows, 1);
        EXPECT_EQ(ActiveScene(), "BaseScene") << "the interstitial is up";
        Deliver();  // the player closes it
    } else if (shows == "house") {
        EXPECT_TRUE(PanelShown());
        engine::GameObject::Find("Close")->GetComponent<engine::Button>()->Press();
    }
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu"; }));
    EXPECT_GE(CountingGameData::loads, 1);

    // A second visit in the same run shows nothing.
    const int shown = ScriptOf("ADMOB").interstitialShows;
    engine::SceneManager::LoadScene("BaseScene");
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu"; }));
    EXPECT_EQ(ScriptOf("ADMOB").interstitialShows, shown);
}

// ADMOB without a loaded ad is passed over and the next entry gets its turn, but VUNGLE ends the
// walk although HALVEX follows with a picture on disk. OnlyAdmobNotLoaded has a picture too and
// still shows nothing, since a network outside the list is not tried.
INSTANTIATE_TEST_SUITE_P(
    Ads, StartupWalk,
    ::testing::Values(WalkCase{"AdmobLoaded", {ADS::ADMOB, ADS::HALVEX}, true, true, "admob"},
                      WalkCase{"AdmobFailedHouseAdFromDisk", {ADS::ADMOB, ADS::HALVEX}, false, true, "house"},
                      WalkCase{"AdmobFailedNoPicture", {ADS::ADMOB, ADS::HALVEX}, false, false, "none"},
                      WalkCase{"OnlyAdmobNotLoaded", {ADS::ADMOB}, false, true, "none"},
                      WalkCase{"EntryThatCannotBeShown", {ADS::VUNGLE, ADS::HALVEX}, false, true, "none"},
                      WalkCase{"EmptyList", {}, false, true, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture is on disk, so a missing file cannot be the reason that no ad appears; isAdLoaded
// staying false shows that the picture was not taken up either.
TEST_F(HouseAd, ExcludedAppShowsNoStartupAd) {
    common().MenuAd.excludeMenuAds = {"com.railrun.game"};
    KeepOldPicture();
    engine::SceneManager::LoadScene("BaseScene");
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu"; }));
    EXPECT_FALSE(MenuAdHandler_Halvex::isAdLoaded);
}

}  // namespace
}  // namespace ads_test
