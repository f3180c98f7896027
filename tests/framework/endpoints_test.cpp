/*
 * Checks the addresses built for the game's web endpoints and the lookup of files packaged with
 * the app. The endpoint tests write keys into the shared settings and compare each resulting
 * address with a literal one. The packaged-asset tests turn a name into an address inside the
 * content folder, read it back, and then try addresses that must yield nothing.
 */
#include "framework/services/endpoints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/platform/settings.h"
#include "framework/services/packaged_assets.h"

namespace framework {
namespace {

// Settings are static and outlive a test, so they are emptied on both sides: an override left
// behind would change the addresses other tests in the same process see.
class EndpointSettings : public ::testing::Test {
protected:
    void SetUp() override { engine::Settings::Clear(); }
    void TearDown() override { engine::Settings::Clear(); }
};

TEST_F(EndpointSettings, EveryEndpointDerivesFromTheBase) {
    struct Case {
        const char* what;
        // A function rather than a string, because the loop asks for the address twice, before and
        // after the base is set, and it has to be built anew each time.
        std::function<std::string()> url;
        const char* fromDefault;
        const char* fromBase;  // with endpoints.base = http://127.0.0.1:9000/
    };
    const Case cases[] = {
        {"time", Endpoints::Time, "http://127.0.0.1:8787/time.php", "http://127.0.0.1:9000/time.php"},
        {"common", Endpoints::CommonData, "http://127.0.0.1:8787/config/CommonData.json",
         "http://127.0.0.1:9000/config/CommonData.json"},
        {"base", Endpoints::BaseData, "http://127.0.0.1:8787/config/BaseData.json",
         "http://127.0.0.1:9000/config/BaseData.json"},
        {"install server", Endpoints::InstallCountServer, "http://127.0.0.1:8787", "http://127.0.0.1:9000"},
        {"install", [] { return Endpoints::InstallCount("com.railrun.game"); },
         "http://127.0.0.1:8787/gamedownload/installcount.php?gamesid=com.railrun.game",
         "http://127.0.0.1:9000/gamedownload/installcount.php?gamesid=com.railrun.game"},
        {"probe", Endpoints::Probe, "http://127.0.0.1:8787/probe", "http://127.0.0.1:9000/probe"},
        {"exit", [] { return Endpoints::ExitPage(false); }, "http://127.0.0.1:8787/exit/landscape.html",
         "http://127.0.0.1:9000/exit/landscape.html"},
        {"exit portrait", [] { return Endpoints::ExitPage(true); }, "http://127.0.0.1:8787/exit/portrait.html",
         "http://127.0.0.1:9000/exit/portrait.html"},
        {"house ad", [] { return Endpoints::HouseAdPicture(false); }, "http://127.0.0.1:8787/housead/landscape.png",
         "http://127.0.0.1:9000/housead/landscape.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the base set by the previous case; otherwise the default check would see port 9000
        // from the second case on.
        engine::Settings::Clear();
        EXPECT_EQ(c.url(), c.fromDefault);
        engine::Settings::Set("endpoints.base", "http://127.0.0.1:9000/");
        EXPECT_EQ(c.url(), c.fromBase);
    }
}

// A key of its own wins over the base, while endpoints without one still follow it.
TEST_F(EndpointSettings, EachEndpointCanBeSetOnItsOwn) {
    engine::Settings::Set("endpoints.base", "http://127.0.0.1:9000");
    // This key holds the whole address and is returned as it stands, with no /time.php added.
    engine::Settings::Set("endpoints.time", "http://127.0.0.1:7000/now");
    // This key names only the server: its trailing slash goes, then the path and the query are
    // appended.
    engine::Settings::Set("endpoints.installCount", "http://127.0.0.1:7001/");
    engine::Settings::Set("endpoints.commonData", "");  // empty: derived again
    EXPECT_EQ(Endpoints::Time(), "http://127.0.0.1:7000/now");
    EXPECT_EQ(Endpoints::InstallCount("a.b"), "http://127.0.0.1:7001/gamedownload/installcount.php?gamesid=a.b");
    EXPECT_EQ(Endpoints::CommonData(), "http://127.0.0.1:9000/config/CommonData.json");
    EXPECT_EQ(Endpoints::Probe(), "http://127.0.0.1:9000/probe");
}

TEST_F(EndpointSettings, ShippedSettingsPointAtLoopback) {
    // The built-in base is the same address as the one expected below, so without this check a
    // file that failed to load would go unnoticed.
    ASSERT_TRUE(engine::Settings::LoadFile(engine::ContentFolder() + "/settings.json"));
    EXPECT_EQ(Endpoints::Base(), "http://127.0.0.1:8787");
    // Searching backwards from position 0 can only match at the start, so 0 means the address
    // begins with the loopback host. The colon in the prefix rules out a longer host name that
    // merely starts the same way.
    for (const std::string& url : {Endpoints::Time(), Endpoints::CommonData(), Endpoints::BaseData(),
                                   Endpoints::InstallCountServer(), Endpoints::Probe(), Endpoints::ExitPage(false)})
        EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
}

TEST(InstallCountAddress, PackageIdCanOnlyBeTheQueryValue) {
    EXPECT_EQ(UrlEncodeComponent("com.railrun.game"), "com.railrun.game");
    // A raw & would begin a second parameter and a raw # would end the query, so both have to be
    // escaped for the id to remain one value.
    EXPECT_EQ(UrlEncodeComponent("a&gamesid=b c/#"), "a%26gamesid%3Db%20c%2F%23");
    // Bytes outside ASCII are escaped one by one: the two UTF-8 bytes C3 A9 become %C3%A9.
    EXPECT_EQ(UrlEncodeComponent("\xC3\xA9"), "%C3%A9");
}

TEST(PackagedAssets, AddressedInsideTheAppPackage) {
    const std::string address = PackagedAssetAddress("BaseData");
    EXPECT_EQ(address, "jar:file://" + engine::ContentFolder() + "!/assets/BaseData.txt");
    const auto text = ReadPackagedAsset(address);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"MenuAds\""), std::string::npos);
}

// Addresses that climb upwards, name a subfolder, lack a file name, point at another package or
// use another scheme all give an empty result, just like a file that does not exist.
TEST(PackagedAssets, NothingOutsideTheAssetsCanBeRead) {
    const std::string inside = "jar:file://" + engine::ContentFolder() + "!/assets/";
    const std::string cases[] = {
        inside + "../settings.json",
        inside + "..",
        inside + "sub/BaseData.txt",
        inside,
        inside + "Missing.txt",
        "jar:file:///etc!/assets/passwd",
        "file://" + engine::ContentFolder() + "/config/BaseData.txt",
        "http://127.0.0.1:8787/config/BaseData.json",
    };
    for (const std::string& address : cases) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(ReadPackagedAsset(address).has_value());
    }
}

}  // namespace
}  // namespace framework
