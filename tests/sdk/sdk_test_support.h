#pragma once
// The fixture of the stand-in tests: a fresh world with the UI, frames on a fixed step, the
// stand-ins installed over a data folder of their own, and a "PluginManager" object that
// records the named messages it is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include <nlohmann/json.hpp>

namespace engine::sdktest {

inline constexpr double kDt = 1.0 / 60.0;

// Receives the messages a device's native side sends.
class MessageSink : public MonoBehaviour {
    RR_COMPONENT(MessageSink, MonoBehaviour)
public:
    std::vector<std::pair<std::string, std::string>> got;
    void AlertCallback(std::string a) { got.emplace_back("AlertCallback", a); }
    void WebViewCallback(std::string a) { got.emplace_back("WebViewCallback", a); }
    void OnShareAppNotFound(std::string a) { got.emplace_back("OnShareAppNotFound", a); }
    void onAppLovinEventReceived(std::string a) { got.emplace_back("onAppLovinEventReceived", a); }
};

class SdkTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int n = 1);
    static void Seconds(double s);
    // Presses the active button of that name; false when there is none.
    static bool Press(const std::string& button);
    static bool Shown(const std::string& object);
    static std::string TextOf(const std::string& object);
    // Sets "sdk.<service>.<key>".
    static void Behave(const std::string& service, const std::string& key, const nlohmann::json& value);

    MessageSink* sink = nullptr;
    std::filesystem::path dataDir;
    std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace engine::sdktest
