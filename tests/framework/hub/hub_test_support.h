#pragma once
// The hub on a test object, fake ad networks and services, and a loopback endpoint server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/time/time.h"
#include "framework/hub/ad_adapter.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/service_ports.h"

namespace hubtest {

using framework::ADS;

// Calls the fakes received, in order: "VUNGLE request interstitial", "bridge toast ...".
std::vector<std::string>& Calls();
std::vector<std::string> CallsStartingWith(const std::string& prefix);

// How a fake network answers a request.
enum class Answer { Fill, Refuse, Pending };

class FakeAdapter : public engine::MonoBehaviour, public framework::AdAdapter {
    RR_COMPONENT(FakeAdapter, engine::MonoBehaviour)
public:
    ADS network = ADS::VUNGLE;
    Answer interstitial = Answer::Fill;
    Answer rewarded = Answer::Fill;
    bool ready = true;             // still ready at show time
    bool reportsStartup = false;   // AdMob's start-up request: reports back a frame later
    bool finishesRewarded = true;  // a shown rewarded video is watched to the end

    ADS AdapterNetwork() const override { return network; }
    void AdapterStart() override;
    void AdapterRequestInterstitial() override;
    bool AdapterInterstitialReady() override { return ready; }
    void AdapterShowInterstitial() override;
    void AdapterRequestRewarded() override;
    void AdapterShowRewarded() override;
    void Update() override;

private:
    bool startupPending_ = false;
    bool closePending_ = false;
    std::string name() const;
};

class FakeBridge : public engine::MonoBehaviour, public framework::NativeBridgePort {
    RR_COMPONENT(FakeBridge, engine::MonoBehaviour)
public:
    std::string architecture = "ARM";
    std::vector<std::string> toasts;
    struct Dialog {
        std::string msg, yes, no;
        int type;
    };
    std::vector<Dialog> dialogs;

    void HubShowToast(const std::string& msg) override;
    void HubShowLoading() override {}
    void HubDismissLoading() override {}
    void HubNativeShare(std::int32_t target) override;
    void HubShowAlertDialog(const std::string& msg, const std::string& yes, const std::string& no,
                            std::int32_t dialogType) override;
    std::string HubGetArchitecture() override { return architecture; }
    void HubLoadWebView() override;
};

class FakeGameData : public engine::MonoBehaviour, public framework::GameDataPort {
    RR_COMPONENT(FakeGameData, engine::MonoBehaviour)
public:
    int loads = 0;
    void HubNoInternetLoadGameData() override { ++loads; }
    bool HubHasRecord() const override { return true; }
    bool HubIsRated() const override { return false; }
};

class FakeAnalytics : public engine::MonoBehaviour, public framework::AnalyticsPort {
    RR_COMPONENT(FakeAnalytics, engine::MonoBehaviour)
public:
    void HubSetReachedPage(std::int32_t page) override;
    void HubSetReachedPage(std::int32_t page, int levelNo) override;
    void HubSetReachedPage(const std::string& pageName) override;
    void HubSetReachedPage(const std::string& pageName, int levelNo) override;
};

// Stands in for the start-up ad presenter of "BaseScene": shows nothing, hands over to the
// hub's NextScene on its first frame.
class FakePresenter : public engine::MonoBehaviour {
    RR_COMPONENT(FakePresenter, engine::MonoBehaviour)
public:
    void Start() override;
};

// Answers the hub's endpoints on 127.0.0.1 at a port the system picks. Routes are set per
// test: path -> status and body. "/stall" answers after 1.5 s.
class EndpointServer {
public:
    EndpointServer();
    ~EndpointServer();
    void Set(const std::string& path, int status, const std::string& body);
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Hits(const std::string& path);

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> routes_;
    std::map<std::string, int> hits_;
};

// A BaseData text: the packaged defaults with `overrides` merged over them.
std::string BaseDataText(const nlohmann::json& overrides = nlohmann::json::object());

class HubTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up scene as the game builds it, with fakes in place of the services other
    // folders build. `extra` adds to the object before it wakes.
    void BuildScenes(std::function<void(engine::GameObject&)> extra = {});
    // Frames until `done` holds; false after a generous number of frames.
    bool PumpUntil(const std::function<bool()>& done, int maxFrames = 6000);
    void Frames(int n);

    // A hub with configuration in place, for the mediation tests: no start-up, no network.
    framework::PluginManager& HubWithConfig(const nlohmann::json& overrides);
    FakeAdapter& AddAdapter(ADS network, Answer interstitial = Answer::Fill, Answer rewarded = Answer::Fill);

    bool Logged(const std::string& fragment, bool error) const;

    EndpointServer server;
    std::vector<std::string> scenes;  // every scene loaded, in order
    std::vector<engine::LogLine> log;
    std::filesystem::path dataDir;
    engine::GameObject* hubObject = nullptr;

private:
    int listener_ = 0;
    int sceneHook_ = 0;
};

}  // namespace hubtest
