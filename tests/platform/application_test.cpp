#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/application.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {

class ApplicationFacts : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Clear();
        Application::Reset();
    }
    void TearDown() override {
        Settings::Clear();
        Application::Reset();
    }
};

TEST_F(ApplicationFacts, EveryFactFollowsItsSetting) {
    struct Case {
        const char* key;
        const char* value;
        std::function<std::string()> read;
    };
    const Case cases[] = {
        {"app.version", "2.3.4", [] { return Application::version(); }},
        {"app.identifier", "com.example.train", [] { return Application::identifier(); }},
        {"app.productName", "Train Test", [] { return Application::productName(); }},
        {"app.dataPath", "/tmp/railrun-facts", [] { return Application::persistentDataPath(); }},
        {"device.model", "LAVA Z1", [] { return Application::deviceModel(); }},
        {"device.language", "Hindi", [] { return Application::systemLanguage(); }},
        {"device.osArch", "armv7l", [] { return Application::osArch(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Settings::Set(c.key, c.value);
        EXPECT_EQ(c.read(), c.value);
    }
}

TEST_F(ApplicationFacts, ProcessorIsNamedAsAnAndroidDeviceWithItWouldNameIt) {
#if defined(__x86_64__)
    EXPECT_EQ(Application::osArch(), "x86_64");
#elif defined(__aarch64__)
    EXPECT_EQ(Application::osArch(), "aarch64");
#endif
}

TEST_F(ApplicationFacts, ReachabilityFollowsTheSettingElseTheOnlineSwitch) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetOnline(false);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    struct Case {
        const char* value;
        NetworkReachability want;
    };
    for (Case c : {Case{"carrier", NetworkReachability::ReachableViaCarrierDataNetwork}, Case{"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
                   Case{"none", NetworkReachability::NotReachable}}) {
        Settings::Set("device.reachability", c.value);
        EXPECT_EQ(Application::internetReachability(), c.want) << c.value;
    }
}

}  // namespace
}  // namespace engine
