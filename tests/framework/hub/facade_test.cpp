// What the game reaches through the hub besides ads: store links and the pop-ups.
#include "engine/platform/application.h"
#include "framework/hub/server_data_handler.h"
#include "tests/framework/hub/hub_test_support.h"

namespace hubtest {
namespace {

using framework::PluginManager;

class FacadeTest : public HubTest {
protected:
    // Dereferences without a check, so it may be called only after HubWithConfig has set hubObject
    // and added the fake bridge.
    FakeBridge& bridge() { return *hubObject->GetComponent<FakeBridge>(); }
};

TEST_F(FacadeTest, MoreGamesLinks) {
    struct Case {
        const char* value;
        const char* uri;
    };
    // A value shaped like a package name opens that app's page, while a publisher's name becomes a
    // search. In both cases the value is escaped: & turns into %26 and = into %3D.
    const Case cases[] = {
        {"com.maker.othergame", "market://details?id=com.maker.othergame"},
        {"Maker Games", "market://search?q=pub:Maker%20Games"},
        // A configured value stays one query value: it cannot add parameters to the link.
        {"Maker&referrer=x", "market://search?q=pub:Maker%26referrer%3Dx"},
        {"com.maker.game&x=1", "market://details?id=com.maker.game%26x%3D1"},
    };
    PluginManager& hub = HubWithConfig(nlohmann::json::object());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Written straight into the live record, which MoreGames() reads on each call, so one hub
        // serves all the cases.
        framework::ServerDataHandler::Instance->CommonData->MoreGames = c.value;
        hub.MoreGames();
        ASSERT_FALSE(engine::Application::openedURLs().empty());
        // The list of opened links grows from case to case; the last entry belongs to this one.
        EXPECT_EQ(engine::Application::openedURLs().back().second, c.uri);
    }
}

TEST_F(FacadeTest, PopUpsOfferedAtTheirLevels) {
    PluginManager& hub = HubWithConfig(
        {{"RatePopUp", {{"isEnabled", true}, {"levelNumbers", {3, 7}}}},
         {"SharePopUp", {{"levelNumbers", {5}}, {"message", "Share it!"}}}});
    // Level 4 is in neither list. Level 3 below is a rating level but not a sharing level, which
    // shows that the two lists are kept apart.
    hub.ShowRatePopUp(4);
    hub.ShowSharePopUp(3);
    EXPECT_TRUE(bridge().dialogs.empty());
    hub.ShowRatePopUp(7);
    hub.ShowSharePopUp(5);
    // Has to stop the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(bridge().dialogs.size(), 2u);
    EXPECT_EQ(bridge().dialogs[0].msg, "Please Rate this game");
    EXPECT_EQ(bridge().dialogs[0].yes, "Rate US");
    EXPECT_EQ(bridge().dialogs[0].type, 3);
    EXPECT_EQ(bridge().dialogs[1].msg, "Share it!");
    EXPECT_EQ(bridge().dialogs[1].yes, "Share");
    EXPECT_EQ(bridge().dialogs[1].type, 2);
}

}  // namespace
}  // namespace hubtest
