#pragma once
// A hub object with the six ad adapters, the house-ad handler and the dispatcher on scripted
// SDKs, started offline into an empty "Menu" scene and then switched online with a
// configuration the test sets; "BaseScene" is the real scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/service_ports.h"
#include "framework/services/server_config.h"
#include "tests/framework/ads/scripted_sdks.h"

namespace ads_test {

// Stands in for the framework's data file: counts how often the game asked it to load.
class CountingGameData : public engine::MonoBehaviour, public framework::GameDataPort {
    RR_COMPONENT(CountingGameData, engine::MonoBehaviour)
public:
    static inline int loads = 0;
    void HubNoInternetLoadGameData() override { ++loads; }
    bool HubHasRecord() const override { return true; }
    bool HubIsRated() const override { return false; }
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    framework::PluginManager* hub() const { return framework::PluginManager::Instance; }
    // The configuration the hub and the adapters read (set before requesting).
    framework::BaseData& config();
    framework::CommonData& common();

    static void Frame();
    // Runs frames until `done` holds; false only after a generous wall-clock bound.
    static bool PumpUntil(const std::function<bool()>& done);
    static void Frames(int n);
    // Raises the SDKs' queued answers (on a worker thread when asked) and runs a few frames
    // so whatever was handed to the main thread has run.
    static void Deliver(bool onWorker = false);
    static std::string ActiveScene();
    // Adapter events of the hub's record: op "finished", "closed", "fail", ...
    static int Count(const std::string& kind, const std::string& op, const std::string& network = "*");

    std::filesystem::path dir;
    std::thread::id mainThread;
    std::vector<engine::LogLine> log;

private:
    int listener_ = 0;
};

}  // namespace ads_test
