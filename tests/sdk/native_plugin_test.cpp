// The desktop plugin class through the Java bridge, as the framework's bridge component calls
// it: the method names and argument types a device's plugin declares, its panels, and the
// messages it sends back to "PluginManager".
#include "engine/core/game_object.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/platform_record.h"
#include "engine/platform/settings.h"
#include "tests/sdk/sdk_test_support.h"

namespace engine::sdktest {
namespace {

// Each test starts with a plugin object already told to send to "PluginManager", the name of the
// object that carries the base fixture's sink. A callback the plugin makes therefore lands in
// sink->got, where messages() picks it up.
class NativePlugin : public SdkTest {
protected:
    AndroidJavaObject plugin;
    void SetUp() override {
        // The base SetUp has to run first: it resets the world and the settings and creates the
        // "PluginManager" object whose sink the tests read.
        SdkTest::SetUp();
        plugin = AndroidJavaObject("com.halvex.nativefunctionalities.MainActivity");
        ASSERT_TRUE(plugin.valid()) << plugin.lastError();
        plugin.Call("Initilize", "PluginManager");
    }
    // Hands over what has arrived since the last call and empties the sink, so a loop can compare
    // each pass with just its own messages. A second call with no frame between returns an empty
    // list.
    std::vector<std::pair<std::string, std::string>> messages() {
        auto got = sink->got;
        sink->got.clear();
        return got;
    }
    using Msgs = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(NativePlugin, EveryMethodTakesTheArgumentTypesTheDevicePluginDeclares) {
    struct Case {
        const char* method;
        JavaArgs args;
        bool ok;
    };
    // The C++ type of each literal picks the Java type. 86400000 fits a 32-bit int, so only the LL
    // suffix makes it a Long. showAlertDialog is refused here because it has four strings and
    // lacks the boolean that the other tests pass as fifth argument.
    const Case cases[] = {
        {"createNotificationChannel", {std::string("channel name"), std::string("channel_description"), std::string("channel_id")}, true},
        {"isAppInstalled", {std::string("com.whatsapp")}, true},
        {"showMessage", {std::string("Hello")}, true},
        {"showLoading", {std::string("Loading"), std::string("Wait")}, true},
        {"dismissLoading", {}, true},
        {"nativeIntentShare", {std::string("https://store.example/details?id=x")}, true},
        {"showWebView", {std::string("http://127.0.0.1/exit"), std::string("PluginManager")}, true},
        {"hideWebView", {}, true},
        {"hideIcon", {3, 5}, true},
        {"unHideIcon", {}, true},
        {"SetNotification", {1001, 86400000LL, std::string("Rail Run"), std::string("Come back"), std::string("ic_onesignal_large_icon_default"),
                             std::string("ic_stat_onesignal_default"), std::string("com.railrun.game"), std::string("channel_id")}, true},
        {"CancelNotification", {1001}, true},
        // The time must be a 64-bit Long: a boxed int finds no such method.
        {"SetNotification", {1001, 86400000, std::string("t"), std::string("m"), std::string("l"), std::string("s"), std::string("a"), std::string("c")}, false},
        {"showAlertDialog", {std::string("Rail Run"), std::string("Exit?"), std::string("Yes"), std::string("No")}, false},
        {"showMessage", {7}, false},
        {"Initialize", {std::string("PluginManager")}, false},  // the plugin's spelling is "Initilize"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(plugin.Invoke(c.method, c.args).ok, c.ok);
    }
    // The table calls SetNotification twice, once accepted and once refused, and both calls are
    // recorded, hence two entries. Entry 0 is the accepted call and its argument 1 is the time.
    auto recorded = PlatformRecord::Find("native", {{"method", "SetNotification"}});
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0]["args"][1], 86400000LL);
}

TEST_F(NativePlugin, DialogAnswersReachPluginManagerAsAlertCallback) {
    for (const char* answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        plugin.Call("showAlertDialog", "Rail Run", "Do you want to exit?", "Yes", "No", false);
        Frames(1);
        ASSERT_TRUE(Shown("SdkDialog"));
        EXPECT_EQ(TextOf("SdkDialogMessage"), "Do you want to exit?");
        EXPECT_EQ(TextOf("SdkDialogYesText"), "Yes");
        // The comparison goes through std::string so that it compares the text and not two
        // pointers.
        ASSERT_TRUE(Press(answer == std::string("yes") ? "SdkDialogYes" : "SdkDialogNo"));
        Frames(2);
        EXPECT_FALSE(Shown("SdkDialog"));
        // The whole list is compared, so a doubled callback would fail too. The answer is the
        // plugin's own lower-case word, not the "Yes" or "No" label on the button.
        EXPECT_EQ(messages(), (Msgs{{"AlertCallback", answer}}));
    }
}

TEST_F(NativePlugin, TheExitPageShowsOnlyWhenAskedAndReportsEachChoice) {
    // This package name is what the page's app button must report, as the third case below
    // expects.
    Settings::Set("sdk.plugin.exitPageApp", "com.example.othergame");
    // With an address and a receiver showWebView loads the page; with no arguments, as in the
    // loop, it shows the page already loaded.
    plugin.Call("showWebView", "http://127.0.0.1:8787/exit.html", "PluginManager");
    Frames(1);
    EXPECT_FALSE(Shown("SdkWebView")) << "loading the page does not show it";
    struct Case {
        const char* button;
        const char* answer;
    };
    for (Case c : {Case{"SdkWebViewNo", "no"}, Case{"SdkWebViewRate", "rateit"}, Case{"SdkWebViewApp", "com.example.othergame"},
                   Case{"SdkWebViewClose", "close"}}) {
        SCOPED_TRACE(c.button);
        plugin.Call("showWebView");
        Frames(1);
        ASSERT_TRUE(Shown("SdkWebView"));
        // The address was given once, before the loop, so from the second pass on this also proves
        // that hiding keeps the loaded page.
        EXPECT_EQ(TextOf("SdkWebViewLink"), "http://127.0.0.1:8787/exit.html");
        ASSERT_TRUE(Press(c.button));
        Frames(1);
        EXPECT_EQ(messages(), (Msgs{{"WebViewCallback", c.answer}}));
        // The test hides the page itself after each answer, so every pass begins with a hidden
        // page and the next showWebView has something to prove.
        plugin.Call("hideWebView");
        Frames(1);
        EXPECT_FALSE(Shown("SdkWebView"));
    }
}

TEST_F(NativePlugin, SharingToAMissingAppReportsItsPackage) {
    Settings::Set("device.installedApps", nlohmann::json::array({"com.whatsapp"}));
    EXPECT_TRUE(plugin.Call<bool>("isAppInstalled", "com.whatsapp"));
    EXPECT_FALSE(plugin.Call<bool>("isAppInstalled", "com.instagram.android"));

    plugin.Call("nativeShare", "com.instagram.android", "Play Rail Run");
    Frames(2);
    EXPECT_EQ(messages(), (Msgs{{"OnShareAppNotFound", "com.instagram.android"}}));
    // The missing app gives a message and no intent; the installed one below gives an intent and
    // no message.
    EXPECT_TRUE(StartedIntents().empty());

    plugin.Call("nativeShare", "com.whatsapp", "Play Rail Run");
    Frames(2);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(StartedIntents().size(), 1u);
    EXPECT_EQ(StartedIntents()[0].package, "com.whatsapp");
    EXPECT_EQ(StartedIntents()[0].extras.at(Intent::EXTRA_TEXT), "Play Rail Run");
}

TEST_F(NativePlugin, WithoutInitilizeNoMessageIsSent) {
    // The fixture's own plugin has been given a receiver, so silence from this second object shows
    // that the receiver belongs to one object and is not shared by the class.
    AndroidJavaObject fresh("com.halvex.nativefunctionalities.MainActivity");
    fresh.Call("showAlertDialog", "Rail Run", "Rate us?", "Rate", "Later", false);
    Frames(1);
    ASSERT_TRUE(Press("SdkDialogYes"));
    Frames(2);
    EXPECT_TRUE(messages().empty());
}

TEST_F(NativePlugin, ToastsAndTheLoadingIndicatorComeAndGo) {
    plugin.Call("showMessage", "No Ads please try later...");
    Frames(1);
    EXPECT_EQ(TextOf("SdkToastText"), "No Ads please try later...");
    // 2.2 seconds is 132 frames of 1/60 second, by which time the toast has to be gone.
    Seconds(2.2);
    EXPECT_FALSE(Shown("SdkToast"));
    // The record keeps the toast after its panel has gone, so the text can still be checked here.
    auto toasts = PlatformRecord::Section("toasts");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]["text"], "No Ads please try later...");

    plugin.Call("showLoading", "Loading", "Wait");
    Frames(1);
    EXPECT_EQ(TextOf("SdkLoadingTitle"), "Loading");
    plugin.Call("dismissLoading");
    Frames(1);
    EXPECT_FALSE(Shown("SdkLoading"));
}

}  // namespace
}  // namespace engine::sdktest
