// Guest, Facebook and Twitter sign-in through the sign-in screen's buttons.
#include "engine/core/game_object.h"
#include "engine/net/net.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "framework/hub/default_server_data.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/facebook_handler_halvex.h"
#include "framework/services/login_handler.h"
#include "framework/services/login_scene_calls.h"
#include "framework/services/twitter_handler.h"
#include "services_test_support.h"

namespace servicestest {
namespace {

using framework::FacebookHandler_Halvex;
using framework::LoginHandler;

class SignIn : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::SceneManager::AddToBuild("Login", [] {
            engine::GameObject::Create("LoginButtons")->AddComponent<framework::LoginSceneCalls>();
        });
        server.Set("/me.png", 200, Png(128, 128), "image/png");
        Stand().fbPictureUrl = server.base() + "/me.png";
    }
    // Opens the sign-in screen and taps one of its buttons.
    void Tap(const std::string& button) {
        engine::SceneManager::LoadScene("Login");
        ASSERT_TRUE(PumpUntil([] { return engine::SceneManager::GetActiveScene().name == "Login"; }));
        scenes.clear();
        engine::GameObject::Find("LoginButtons")->SendMessage(button);
        PumpUntil([this] { return !scenes.empty(); }, 120);
    }
    LoginHandler& login() { return *LoginHandler::Instance; }
};

struct SignInCase {
    const char* button;
    bool succeeds;
    bool leaves;  // moves on to the hub's NextScene
    int storedType;
    const char* storedName;
    const char* shownName;
};

class SignInTable : public SignIn, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTable, KeysAfterEachWayIn) {
    const SignInCase& c = GetParam();
    Stand().fbLoginSucceeds = c.succeeds;
    Stand().twitterSucceeds = c.succeeds;
    Start(true);
    Tap(c.button);
    EXPECT_EQ(!scenes.empty() && scenes.back() == "Menu", c.leaves);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("login_page_authetication_type", 100), c.storedType);
    EXPECT_EQ(engine::PlayerPrefs::HasKey("player_name"), c.storedName != nullptr);
    if (c.storedName) {
        EXPECT_EQ(engine::PlayerPrefs::GetString("player_name"), c.storedName);
    }
    EXPECT_EQ(login().isAuthenticated(), c.storedType != 100);
    EXPECT_EQ(login().getAuthenticatedType(), c.storedType);
    EXPECT_EQ(login().GetName(), c.shownName);
    for (const auto& l : log) {
        EXPECT_EQ(l.text.find("secret-token"), std::string::npos) << "a token reached the log: " << l.text;
        EXPECT_EQ(l.text.find("tw-secret"), std::string::npos) << "a token reached the log: " << l.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SignInTable,
    ::testing::Values(SignInCase{"Guest", true, true, 100, nullptr, "Player"},
                      SignInCase{"Facebook", true, true, 1, "Ada Lovelace", "Ada Lovelace"},
                      SignInCase{"Twitter", true, true, 2, "ada_rails", "ada_rails"},
                      SignInCase{"Facebook", false, false, 100, nullptr, "Player"},
                      SignInCase{"Twitter", false, false, 100, nullptr, "Player"}),
    [](const auto& info) { return std::string(info.param.button) + (info.param.succeeds ? "Accepted" : "Refused"); });

TEST_F(SignIn, FacebookPictureArrivesAsASpriteOverTheWholeTexture) {
    Start(true);
    Tap("Facebook");
    ASSERT_TRUE(PumpUntil([] { return FacebookHandler_Halvex::Instance->PlayerProfilePic != nullptr; }));
    auto sprite = login().getProfilePicture();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width, 128);
    EXPECT_EQ(sprite->w, 128);
    EXPECT_EQ(sprite->h, 128);
    EXPECT_EQ(sprite->x, 0);
    EXPECT_EQ(sprite->y, 0);
    EXPECT_TRUE(Logged("Facebook Profile Picture Loaded:::"));
    auto fb = SdkOf("facebook");
    ASSERT_FALSE(fb.empty());
    EXPECT_EQ(fb[0]["permissions"], (nlohmann::json{"public_profile", "email", "user_friends"}));
}

TEST_F(SignIn, SecurePictureAddressIsFetchedAsGiven) {
    Stand().fbPictureUrl = "https://127.0.0.1:" + server.base().substr(server.base().rfind(':') + 1) + "/me.png";
    Start(true);
    Tap("Facebook");
    ASSERT_TRUE(PumpUntil([] {
        for (const auto& r : engine::Net::RequestLog())
            if (r.done) return true;
        return false;
    }));
    ASSERT_EQ(engine::Net::RequestLog().size(), 1u);
    EXPECT_EQ(engine::Net::RequestLog()[0].url, Stand().fbPictureUrl) << "never rewritten to plain http";
    EXPECT_EQ(server.Hits("/me.png"), 0) << "nothing fetched the picture in the clear";
    EXPECT_FALSE(FacebookHandler_Halvex::Instance->PlayerProfilePic);
}

TEST_F(SignIn, SignOutAfterTwitterLeavesFacebookAlone) {
    Start(true);
    Tap("Twitter");
    Stand().fbLoggedIn = true;
    Sdk().clear();
    login().SignOut();
    std::vector<std::string> calls;
    for (const auto& e : Sdk()) calls.push_back(e.value("sdk", "") + ":" + e.value("call", ""));
    EXPECT_EQ(calls, std::vector<std::string>{"twitter:LogOut"});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("login_page_authetication_type"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("player_name"));
    EXPECT_EQ(login().getAuthenticatedType(), 100);
    EXPECT_TRUE(Logged("Sign OUt Successfully"));
}

TEST_F(SignIn, OfflineFacebookLogInOnlyToasts) {
    Start(false);
    Tap("Facebook");
    EXPECT_TRUE(scenes.empty());
    ASSERT_EQ(PluginCalls("showMessage").size(), 1u);
    EXPECT_EQ(engine::JavaValueText(PluginCalls("showMessage")[0].args[0]), "Internet Not Available");
    EXPECT_TRUE(SdkOf("facebook").empty() || SdkOf("facebook")[0].value("call", "") != "LogIn");
}

TEST_F(SignIn, ShareWhileLoggedInSkipsTheNameAndSharesTheConfiguredLink) {
    Start(true);
    auto* config = engine::GameObject::Find("PluginManager")->GetComponent<framework::ServerDataHandler>();
    config->BaseData = framework::DefaultBaseData();
    config->BaseData->Share.FacebookShare = "https://store.example/railrun";
    Stand().fbLoggedIn = true;
    Sdk().clear();
    framework::PluginManager::Instance->FacebookLogin(int(FacebookHandler_Halvex::SignIn::SHARE));
    ASSERT_TRUE(PumpUntil([] { return !SdkOf("facebook").empty() && SdkOf("facebook").back().value("call", "") == "ShareLink"; }));
    for (const auto& e : SdkOf("facebook")) EXPECT_NE(e.value("query", ""), "me?fields=name");
    EXPECT_EQ(SdkOf("facebook").back()["url"], "https://store.example/railrun");

    Stand().fbShareError = "share refused";
    framework::PluginManager::Instance->FacebookLogin(int(FacebookHandler_Halvex::SignIn::SHARE));
    ASSERT_TRUE(PumpUntil([] { return !PluginCalls("showMessage").empty(); }));
    EXPECT_EQ(engine::JavaValueText(PluginCalls("showMessage").back().args[0]), "share refused");
}

}  // namespace
}  // namespace servicestest
