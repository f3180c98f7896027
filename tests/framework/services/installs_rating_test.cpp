// The install counter against a loopback server, the rating pop-up's stars, direct sharing.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/net/net.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "framework/hub/component_lookup.h"
#include "framework/hub/default_server_data.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/game_data_handler.h"
#include "framework/services/on_click_rate.h"
#include "framework/services/rate_pop_handler.h"
#include "framework/services/rate_pop_up_halvex.h"
#include "framework/services/share1.h"
#include "services_test_support.h"

namespace servicestest {
namespace {

// Path without the query, because the server counts hits by request path; the gamesid parameter
// therefore doesn't affect the lookup.
constexpr const char* kCounter = "/gamedownload/installcount.php";

// Tests of the install counter, which keeps its state in PlayerPrefs and so remembers a success
// across restarts within one test.
class Installs : public ServicesTest {
protected:
    // One start's count: runs the counter as the hub starts it and waits for it to end.
    void Count() {
        engine::Net::ClearRequestLog();
        log.clear();
        auto* c = framework::FindLive("TrackInstallsHandler");
        ASSERT_TRUE(framework::CallOp(c, "Initialize"));
        // There are two ways to end. A run that sends a request logs a "Download count" line on
        // success or failure. A run that finds the key already set logs nothing, so for it the key
        // together with an empty log is the end.
        ASSERT_TRUE(PumpUntil([this] {
            return Logged("Download count", false) || (engine::PlayerPrefs::HasKey("CountIncreasedOnInstall") && log.empty());
        }));
        // For an install already counted the wait can end before a single frame has run. These
        // frames give an unwanted request the chance to appear.
        Frames(2);
    }
};

TEST_F(Installs, CountedOnceAndRetriedAfterFailures) {
    struct Step {
        const char* what;
        std::function<void()> before;
        // Running total for the test, not per step: a refused connection leaves 0, the server
        // error makes 1, the accepted request 2, and the last step adds none.
        int hitsAfter;
        bool counted;
        // Null means the step must send no request at all.
        const char* line;
    };
    // The steps build on each other and can't be reordered: failures have to leave the key unset
    // so the next start tries again, and the accepted step has to precede the one that expects
    // silence.
    const std::vector<Step> steps = {
        {"nothing listens", [] { engine::Settings::Set("endpoints.installCount", "http://127.0.0.1:1"); }, 0, false,
         "Download count couldn't be increased"},
        {"server error", [this] {
             engine::Settings::Set("endpoints.installCount", "");
             server.Set(kCounter, 500, "down");
         }, 1, false, "Download count couldn't be increased"},
        {"accepted", [this] { server.Set(kCounter, 200, "ok"); }, 2, true, "Download count increased Successfully"},
        {"already counted", [] {}, 2, true, nullptr},
    };
    Start(true);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        // Rebuilds the world as a new launch would, while PlayerPrefs stays open, so the key is
        // the only memory of an earlier success.
        Restart(true);
        Count();
        EXPECT_EQ(server.Hits(kCounter), step.hitsAfter);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("CountIncreasedOnInstall"), step.counted);
        if (step.line) {
            EXPECT_TRUE(Logged(step.line, false));
        } else {
            // Stricter than the hit count: Count cleared this log, so it shows that no request
            // went out to any address, not just to the loopback server.
            EXPECT_TRUE(engine::Net::RequestLog().empty());
        }
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString("CountIncreasedOnInstall"), "Increased");
}

TEST_F(Installs, AsksWithThePackageId) {
    server.Set(kCounter, 200, "");
    Start(true);
    Count();
    ASSERT_EQ(engine::Net::RequestLog().size(), 1u);
    // The address is the configured base, the counter's path and the app.identifier that SetUp
    // stores.
    EXPECT_EQ(engine::Net::RequestLog()[0].url, server.base() + "/gamedownload/installcount.php?gamesid=com.railrun.game");
}

// ---- rating pop-up --------------------------------------------------------------------------

class RatePopUp : public ServicesTest {
protected:
    // Builds the pop-up by hand on top of a running hub. The base SetUp and Start come first,
    // because the configuration lives in a component on the PluginManager object that start-up
    // creates.
    void SetUp() override {
        ServicesTest::SetUp();
        Start(true);
        auto* config = engine::GameObject::Find("PluginManager")->GetComponent<framework::ServerDataHandler>();
        // Replaces whatever configuration start-up left with the defaults, so the two rating
        // fields set next are the only deviation from them.
        config->BaseData = framework::DefaultBaseData();
        config->BaseData->RatePopUp.isEnabled = true;
        config->BaseData->RatePopUp.levelNumbers = {3, 7};

        engine::GameObject* handlerObject = engine::GameObject::Create("RateHandler");
        handler = handlerObject->AddComponent<framework::RatePopHandler>();
        popUp = engine::GameObject::Create("RatePopUp");
        // The pop-up has to begin closed, since the tests take activeSelf of this object to mean
        // that it is showing.
        popUp->SetActive(false);
        auto* rate = popUp->AddComponent<framework::RatePopUp_Halvex>();
        // Stars are named by their zero-based index, "0" to "4", and have their lit picture as
        // first child, which is where Lit looks for it.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* star = engine::GameObject::Create(std::to_string(i));
            star->transform()->SetParent(popUp->transform());
            engine::GameObject* lit = engine::GameObject::Create("Lit");
            lit->transform()->SetParent(star->transform());
            star->AddComponent<engine::Button>();
            star->AddComponent<framework::OnClickRate>();
            // Both lists are filled in the same order, so Press(2) clicks the star that the pop-up
            // holds as Stars[2].
            rate->Stars.push_back(star);
            stars.push_back(star);
        }
        rateButton = engine::GameObject::Create("RateButton");
        thankYou = engine::GameObject::Create("ThankYouButton");
        rate->RateButton = rateButton;
        rate->ThankYouButton = thankYou;
        rate->RatePopUpObj = popUp;
        handler->RatePopObj = popUp;
        Frames(1);
    }
    framework::RatePopUp_Halvex& rate() { return *popUp->GetComponent<framework::RatePopUp_Halvex>(); }
    // Fires the button's click event directly, without pointer input. The index is zero-based and
    // unchecked, so it must lie between 0 and 4.
    void Press(int star) {
        stars[star]->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(1);
    }
    // Counts the pictures that are actually switched on, independently of selectedStars, so the
    // two can be checked against each other.
    int Lit() const {
        int n = 0;
        for (auto* s : stars) n += s->transform()->GetChild(0)->gameObject()->activeSelf();
        return n;
    }
    // Reads through the current record, so it can't be used once a test has reset GameData.
    bool Rated() const { return framework::GameDataHandler::Instance->GameData->isRated; }

    framework::RatePopHandler* handler = nullptr;
    engine::GameObject* popUp = nullptr;
    engine::GameObject* rateButton = nullptr;
    engine::GameObject* thankYou = nullptr;
    std::vector<engine::GameObject*> stars;
};

TEST_F(RatePopUp, StarsOnlyGoUpAndPickTheClosingButton) {
    struct Case {
        std::vector<int> presses;
        int lit;
        bool rateShown;
    };
    // Pressing index n selects n + 1 stars, and a lower press later changes nothing: {4, 1} lights
    // 5 and stays at 5 rather than dropping to 2. Four or more stars show the rate button, as in
    // {2, 3}; three or fewer show the thank-you button, as in {0, 2}.
    const Case cases[] = {
        {{4}, 5, true},     {{4, 1}, 5, true},  {{1}, 2, false}, {{1, 4}, 5, true},
        {{2, 3}, 4, true},  {{0, 2}, 3, false}, {{3, 3}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        // Puts the shared objects back to closed with both buttons on, so a case can't pass on the
        // state its predecessor left.
        popUp->SetActive(false);
        rateButton->SetActive(true);
        thankYou->SetActive(true);
        handler->ShowRatePopUp(3);
        Frames(1);
        ASSERT_TRUE(popUp->activeSelf());
        EXPECT_EQ(Lit(), 0) << "opening clears the stars";
        EXPECT_EQ(rate().selectedStars, 0);
        for (int p : c.presses) Press(p);
        EXPECT_EQ(Lit(), c.lit);
        // Holds a count from 0 to 5, not the index of the last star pressed.
        EXPECT_EQ(rate().selectedStars, c.lit);
        EXPECT_EQ(rateButton->activeSelf(), c.rateShown);
        EXPECT_EQ(thankYou->activeSelf(), !c.rateShown);
    }
}

TEST_F(RatePopUp, ShowsOnlyForConfiguredLevelsUntilRated) {
    // Level 4 isn't in the configured list {3, 7}, so the request is ignored; level 7 is.
    handler->ShowRatePopUp(4);
    EXPECT_FALSE(popUp->activeSelf());
    handler->ShowRatePopUp(7);
    EXPECT_TRUE(popUp->activeSelf());
    // Two stars, which selects the thank-you route.
    Press(1);
    // Drops the events recorded so far, so index 0 below is the first one the closing button
    // caused.
    Sdk().clear();
    rate().ThankYouButtonClicked(popUp);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(Rated());
    EXPECT_TRUE(engine::Application::openedURLs().empty()) << "thanking does not open the store";
    ASSERT_FALSE(SdkOf("crashlytics").empty());
    EXPECT_EQ(SdkOf("crashlytics")[0]["event"], "Star_Rating");
    EXPECT_EQ(SdkOf("gameanalytics")[0]["event"], "Star_Rating");
    // The same level opened the pop-up a moment ago. What has changed is the rated flag, and that
    // alone now keeps it closed.
    handler->ShowRatePopUp(7);
    EXPECT_FALSE(popUp->activeSelf()) << "never asked again";
}

TEST_F(RatePopUp, RateButtonOpensTheStoreAndMarksRated) {
    handler->ShowRatePopUp(3);
    Press(4);
    rate().RateButtonClicked(popUp);
    EXPECT_TRUE(Rated());
    ASSERT_EQ(engine::Application::openedURLs().size(), 1u);
    // The address uses the market scheme, which Android hands to the store app, with
    // app.identifier as the id.
    EXPECT_EQ(engine::Application::openedURLs()[0].second, "market://details?id=com.railrun.game");
}

TEST_F(RatePopUp, ButtonsWithoutARecordOnlyHide) {
    handler->ShowRatePopUp(3);
    // Removed after the pop-up has opened, so the button is what meets the missing record. It must
    // still close the pop-up, but opens no store and reports no event.
    framework::GameDataHandler::Instance->GameData.reset();
    Sdk().clear();
    rate().RateButtonClicked(popUp);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(engine::Application::openedURLs().empty());
    EXPECT_TRUE(SdkOf("crashlytics").empty());
}

// ---- direct sharing -------------------------------------------------------------------------

TEST_F(ServicesTest, DirectShareToFacebookOrThroughTheChooser) {
    // Differs from the product name "Rail Run" set in SetUp, so the subject check shows which of
    // the two was used.
    engine::Settings::Set("services.gameTitle", "Rail Run: Express");
    Start(false);
    auto* share = engine::GameObject::Create("Share")->AddComponent<framework::Share1>();
    // The order of these two calls fixes the indexes below: Facebook is intent 0 and WhatsApp
    // intent 1.
    share->ShareFb();
    share->ShareWhatsApp();
    const auto& intents = engine::StartedIntents();
    ASSERT_EQ(intents.size(), 2u);
    for (const auto& in : intents) {
        EXPECT_EQ(in.action, engine::Intent::ACTION_SEND);
        EXPECT_EQ(in.type, "text/plain");
        EXPECT_EQ(in.extras.at(engine::Intent::EXTRA_SUBJECT), "Rail Run: Express");
        // Built from services.storeWebHost and app.identifier, both set in SetUp.
        EXPECT_EQ(in.extras.at(engine::Intent::EXTRA_TEXT), "https://store.example/store/apps/details?id=com.railrun.game");
    }
    EXPECT_EQ(intents[0].package, "com.facebook.katana");
    EXPECT_EQ(intents[1].package, "") << "the system asks which app to use";
    EXPECT_TRUE(Logged("facebook", false));
    EXPECT_TRUE(Logged("WhatsappShare", false));
}

}  // namespace
}  // namespace servicestest
