// The Java bridge with the built-in desktop classes: system properties, intents started from
// the current activity, and what a call the runtime cannot serve answers.
#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/platform_record.h"
#include "engine/platform/settings.h"
#include "engine/platform/sdk_event.h"

namespace engine {
namespace {

class JavaBridge : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Clear();
        PlatformRecord::Clear();
        JavaRuntime::ClearCalls();
        ClearStartedIntents();
        JavaRuntime::RegisterBuiltinClasses();
    }
    void TearDown() override { Settings::Clear(); }
};

TEST_F(JavaBridge, OsArchIsAskedThroughTheStaticGetProperty) {
    AndroidJavaClass system("java.lang.System");
    ASSERT_TRUE(system.known());
    EXPECT_EQ(system.CallStatic<std::string>("getProperty", "os.arch"), Application::osArch());
#if defined(__x86_64__)
    EXPECT_EQ(system.CallStatic<std::string>("getProperty", "os.arch"), "x86_64");
#endif
    Settings::Set("device.osArch", "armv7l");
    EXPECT_EQ(system.CallStatic<std::string>("getProperty", "os.arch"), "armv7l");
    JavaResult unknown = system.InvokeStatic("getProperty", {std::string("no.such.property")});
    EXPECT_TRUE(unknown.ok);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unknown.value)) << "an unknown property is null";

    auto calls = PlatformRecord::Find("native", {{"class", "java.lang.System"}, {"method", "getProperty"}});
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0]["args"], nlohmann::json::array({"os.arch"}));
    EXPECT_EQ(calls[0]["static"], true);
}

TEST_F(JavaBridge, CallsTheRuntimeCannotServeFailWithAReason) {
    AndroidJavaObject missing("com.example.NoSuchClass");
    EXPECT_FALSE(missing.valid());
    EXPECT_NE(missing.lastError().find("ClassNotFoundException"), std::string::npos);
    EXPECT_FALSE(missing.Invoke("anything").ok);

    AndroidJavaClass system("java.lang.System");
    EXPECT_FALSE(system.InvokeStatic("getProperty", {1}).ok) << "wrong argument type";
    EXPECT_EQ(system.CallStatic<int>("getProperty", "os.arch"), 0) << "a result of another type gives the default";
    EXPECT_FALSE(system.lastError().empty());

    system.Dispose();
    EXPECT_FALSE(system.InvokeStatic("getProperty", {std::string("os.arch")}).ok) << "a released class answers nothing";
}

TEST_F(JavaBridge, ShareIntentStartedFromTheCurrentActivity) {
    AndroidJavaClass intentClass("android.content.Intent");
    AndroidJavaObject intent("android.content.Intent");
    ASSERT_TRUE(intent.valid());
    intent.Call("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intent.Call("setType", "text/plain");
    intent.Call("setPackage", "com.facebook.katana");
    intent.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), "Rail Run");
    intent.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), "https://store.example/details?id=com.railrun.game");
    AndroidJavaObject activity(JavaRuntime::currentActivity());
    activity.Call("startActivity", intent);

    ASSERT_EQ(StartedIntents().size(), 1u);
    const StartedIntent& s = StartedIntents()[0];
    EXPECT_EQ(s.action, "android.intent.action.SEND");
    EXPECT_EQ(s.type, "text/plain");
    EXPECT_EQ(s.package, "com.facebook.katana");
    EXPECT_EQ(s.extras.at("android.intent.extra.SUBJECT"), "Rail Run");
    EXPECT_FALSE(activity.Invoke("startActivity", {std::string("not an intent")}).ok);
}

TEST(SdkEventTest, AHandlerMayDetachItselfWhileTheEventIsRaised) {
    SdkEvent<int> e;
    int first = 0, second = 0;
    int id = 0;
    id = e.Add([&](int v) {
        first += v;
        e.Remove(id);
    });
    e.Add([&](int v) { second += v; });
    e.Invoke(1);
    e.Invoke(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(e.Remove(id));
}

}  // namespace
}  // namespace engine
