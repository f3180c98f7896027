#pragma once
// The hub object with the framework's services, started through a start-up scene, with
// recording stand-ins for the native plugin and the SDKs. Everything the stand-ins were asked
// lands in Sdk(), in order, as JSON ({"sdk":"crashlytics","event":"Level_Completed",...}).
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/java_bridge.h"

namespace servicestest {

std::vector<nlohmann::json>& Sdk();
std::vector<nlohmann::json> SdkOf(const std::string& sdk);

// What the stand-ins answer; reset before each test.
struct StandIns {
    std::set<std::string> installedApps;
    // Facebook.
    bool fbLoggedIn = false;
    bool fbLoginSucceeds = true;
    std::string fbName = "Ada Lovelace";
    std::string fbPictureUrl;
    std::string fbShareError;
    // Twitter.
    bool twitterSucceeds = true;
    std::string twitterUser = "ada_rails";
    // Game service.
    bool gsAuthSucceeds = true;
    bool gsOpenSucceeds = true;
    bool gsReadSucceeds = true;
    std::string cloud;  // the saved game's bytes
    std::vector<std::string> commits;
};
StandIns& Stand();

// The plugin's Java calls of one method, in order.
std::vector<engine::JavaCallRecord> PluginCalls(const std::string& method);

// A loopback HTTP server with per-test routes.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    void Set(const std::string& path, int status, std::string body, std::string type = "text/plain");
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Hits(const std::string& path);

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::pair<std::string, std::string>>> routes_;
    std::map<std::string, int> hits_;
};

// A small PNG of w×h pixels.
std::string Png(int w, int h);

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the start-up scene whose "PluginManager" object carries the hub and the services,
    // lets start-up run offline into "Menu", then sets the hub's network answer.
    void Start(bool online);
    // The app as a player restarts it: the run's objects go, the same data folder stays.
    void Restart(bool online);
    bool PumpUntil(const std::function<bool()>& done, int maxFrames = 3000);
    void Frames(int n);
    bool Logged(const std::string& fragment, bool error = true) const;
    std::filesystem::path DataFile() const { return dataDir / "GameData.dat"; }

    // The services on the hub object, by class name, in the order they are added.
    std::vector<std::string> services;
    LoopbackServer server;
    std::filesystem::path dataDir;
    std::vector<std::string> scenes;
    std::vector<engine::LogLine> log;
    engine::GameObject* hubObject = nullptr;

private:
    int listener_ = 0;
    int sceneHook_ = 0;
};

}  // namespace servicestest
