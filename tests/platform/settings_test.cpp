#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Settings::Clear();
        Settings::Merge(nlohmann::json::parse(R"({"app": {"productName": "Rail Run", "version": "1.0"},
                                                   "hub": {"probeUrl": "http://127.0.0.1:8787/"}})"));
    }
    void TearDown() override { Debug::SetEchoToStderr(true); }
};

TEST_F(SettingsTest, AssignmentsReadJsonWhenTheyParseAndTextOtherwise) {
    struct Case {
        const char* assignment;
        const char* key;
        nlohmann::json expected;
    };
    const Case cases[] = {
        {"app.version=2.5", "app.version", 2.5},
        {"app.version=\"2.5\"", "app.version", "2.5"},
        {"ads.fill=false", "ads.fill", false},
        {"hub.probeUrl=http://127.0.0.1:9/", "hub.probeUrl", "http://127.0.0.1:9/"},
        {"deep.new.key=3", "deep.new.key", 3},
        {"empty=", "empty", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Settings::ApplyAssignment(c.assignment)) << c.assignment;
        EXPECT_EQ(Settings::Get(c.key), c.expected) << c.assignment;
    }
    EXPECT_EQ(Settings::GetString("app.productName"), "Rail Run");  // siblings survive
    EXPECT_FALSE(Settings::ApplyAssignment("no-equals-sign"));
    EXPECT_FALSE(Settings::ApplyAssignment("=value"));
}

TEST_F(SettingsTest, MergeTakesDottedAndNestedKeysAlike) {
    Settings::Merge(nlohmann::json::parse(R"({"hub.probeUrl": "http://127.0.0.1:1/", "app": {"version": "3"}})"));
    EXPECT_EQ(Settings::GetString("hub.probeUrl"), "http://127.0.0.1:1/");
    EXPECT_EQ(Settings::GetString("app.version"), "3");
    EXPECT_EQ(Settings::GetString("app.productName"), "Rail Run");
}

TEST_F(SettingsTest, TypedReadsFallBackOnAbsentOrWrongKinds) {
    EXPECT_EQ(Settings::GetInt("app.productName", 7), 7);
    EXPECT_EQ(Settings::GetString("nope", "x"), "x");
    EXPECT_FALSE(Settings::GetBool("app.version.inner", false));
    EXPECT_FALSE(Settings::Has("app.version.inner"));
}

// A value of the wrong kind or beyond its type's range is not used, and says so once: what was
// ignored and what is used instead.
TEST_F(SettingsTest, EachFallbackLogsOneLineNamingWhatIsUsed) {
    Settings::Merge(nlohmann::json::parse(R"({"endpoints": 5, "win": {"width": 1e20, "scale": 1e300, "title": 3}})"));
    std::vector<std::string> errors;
    const int id = Debug::AddListener([&](const LogLine& l) {
        if (l.error) errors.push_back(l.text);
    });
    struct Case {
        std::function<bool()> fellBack;
        const char* line;
    };
    const Case cases[] = {
        {[] { return Settings::GetString("endpoints.base", "http://127.0.0.1:8787") == "http://127.0.0.1:8787"; },
         "endpoints is 5, not a group of settings; endpoints.base and its neighbours use their defaults"},
        {[] { return Settings::GetInt("win.width", 1280) == 1280; }, "win.width is 1e+20, beyond a whole number's range; using 1280"},
        {[] { return Settings::GetFloat("win.scale", 1) == 1; }, "win.scale is 1e+300, beyond a number's range; using 1.0"},
        {[] { return Settings::GetString("win.title", "Rail Run") == "Rail Run"; }, "win.title is 3, not text; using \"Rail Run\""},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_TRUE(c.fellBack()) << c.line;
        EXPECT_TRUE(c.fellBack()) << c.line;  // read again: no second line
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], std::string("Settings: ") + c.line);
    }
    Debug::RemoveListener(id);
}

TEST_F(SettingsTest, DeepValuesAndBrokenKeysAreRefused) {
    EXPECT_FALSE(Settings::ApplyAssignment("hub.x=" + std::string(60000, '[') + std::string(60000, ']')));
    EXPECT_FALSE(Settings::ApplyAssignment("hub..x=1"));
    EXPECT_FALSE(Settings::ApplyAssignment(".hub=1"));
    EXPECT_TRUE(Settings::ApplyAssignment("hub.x=" + std::string(50, '[') + std::string(50, ']')));
    EXPECT_EQ(Settings::GetString("app.productName"), "Rail Run");
}

TEST_F(SettingsTest, ABrokenFileLeavesTheSettingsAsTheyWere) {
    auto path = std::filesystem::temp_directory_path() / "railrun-settings-broken.json";
    std::ofstream(path) << "{ not json";
    EXPECT_FALSE(Settings::LoadFile(path.string()));
    EXPECT_FALSE(Settings::LoadFile((path.string() + ".missing")));
    EXPECT_FALSE(Settings::LoadFile(std::filesystem::temp_directory_path().string()));
    EXPECT_EQ(Settings::GetString("app.productName"), "Rail Run");
    std::filesystem::remove(path);
}

TEST(ShippedSettings, NameTheProductAndPointOnlyAtLoopback) {
    Settings::Clear();
    ASSERT_TRUE(Settings::LoadFile(ContentFolder() + "/settings.json"));
    EXPECT_EQ(Settings::GetString("app.productName"), "Rail Run");
    EXPECT_FALSE(Settings::GetString("app.identifier").empty());
    // Any address in the shipped settings must be loopback.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object() || j.is_array()) {
            for (auto& v : j) walk(v);
            return;
        }
        if (!j.is_string()) return;
        std::string s = j.get<std::string>();
        if (s.find("://") == std::string::npos || s.rfind("market://", 0) == 0) return;
        EXPECT_TRUE(s.find("://127.0.0.1") != std::string::npos || s.find("://localhost") != std::string::npos) << s;
    };
    walk(Settings::All());
}

}  // namespace
}  // namespace engine
