// The online start-up and a coins video, through the real binary against the endpoint server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/settings.h"
#include "tests/app/scenario_binary.h"
#include "tools/endpoints/endpoint_server.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty string rather than an error. Binary mode keeps line
// endings as they are.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own endpoint server inside the test process, while the game runs as a
// separate program. SetUp prepares the configuration and starts the server, run() plays one
// scenario file and hands back the game's report, and the tests judge only that report.
class OnlineFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart. Tests within one process share the name,
        // so the folder is emptied here as well as in TearDown.
        dir = fs::temp_directory_path() / ("railrun-online-flow-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        tools::EndpointOptions options;
        options.configDir = (dir / "config").string();
        options.databasePath = ":memory:";
        endpoints = std::make_unique<tools::EndpointServer>(options);
        std::string error;
        ASSERT_TRUE(endpoints->Open(&error)) << error;
        server = std::make_unique<httplib::Server>();
        endpoints->Register(*server);
        // Port 0 lets the system choose a free port. Binding comes before the records are copied
        // because the chosen number has to be written into them.
        port = tools::BindLoopback(*server, 0);
        ASSERT_GT(port, 0);
        // The shipped records point their links at the default port; this server has its own.
        const std::string content = engine::ContentFolder();
        for (const char* name : {"CommonData.txt", "BaseData.txt"}) {
            std::string text = readText(fs::path(content) / "config" / name);
            text = std::regex_replace(text, std::regex("127\\.0\\.0\\.1:8787"), "127.0.0.1:" + std::to_string(port));
            std::ofstream(dir / "config" / name, std::ios::binary) << text;
        }
        // listen_after_bind blocks until stop() is called, hence the thread. It starts only once
        // the rewritten records are in place.
        thread = std::thread([this] { server->listen_after_bind(); });
        // Waits in steps of a millisecond, at most 10000 of them, so that the game is not launched
        // before the server is running.
        for (int i = 0; i < 10000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server->is_running());
    }
    // Also runs when an assertion in SetUp has failed, so the server may be null and the thread
    // never started. stop() has to come before join(), since it is what makes the listening thread
    // return; the folder goes once nothing is serving from it.
    void TearDown() override {
        if (server) server->stop();
        if (thread.joinable()) thread.join();
        fs::remove_all(dir);
    }

    json run(const std::string& file) {
        std::string text = readText(fs::path(FLOW_DIR) / file);
        // Replaces each occurrence of PORT in the scenario, so the file cannot use that word for
        // anything else.
        text = std::regex_replace(text, std::regex("PORT"), std::to_string(port));
        const fs::path scenario = dir / "scenario.json", report = dir / "report.json", data = dir / "data";
        std::ofstream(scenario) << text;
        auto r = app::scenario::test::RunScenarioBinary(RAILRUN_BINARY, scenario, report,
                                                        " >" + (dir / "out.txt").string() + " 2>&1", data);
        // Kept in a member because the caller receives only the report; the tests print it when
        // there is no report to read.
        status = r.status;
        return std::move(r.report);
    }

    fs::path dir;
    // Members are destroyed in reverse order, so the HTTP server goes before the endpoints object
    // that registered its routes.
    std::unique_ptr<tools::EndpointServer> endpoints;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    int status = -1;
};

std::vector<std::string> paths(const json& requests) {
    std::vector<std::string> out;
    for (const json& r : requests) {
        const std::string url = r.value("url", "");
        const size_t slash = url.find('/', url.find("//") + 2);
        out.push_back(slash == std::string::npos ? url : url.substr(slash));
    }
    return out;
}

TEST_F(OnlineFlow, StartUpInOrderThenACoinsVideoInTheShowroom) {
    const json r = run("online_start_and_coins_video.json");
    // Has to come first: a discarded value is not an object, and value() throws on anything but an
    // object.
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump();

    // Probe, server time, both configurations, the house-ad picture, then the install count.
    const std::vector<std::string> p = paths(r["requests"]);
    const std::vector<std::string> startup = {"/probe", "/time.php", "/config/CommonData.json", "/config/BaseData.json",
                                              "/housead/landscape.png"};
    // Guards the range below, which would run past the end if fewer than five requests had been
    // made.
    ASSERT_GE(p.size(), startup.size());
    // Only the first five requests are held to an order; later ones need just the status 200
    // checked next.
    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + long(startup.size())), startup);
    for (const json& q : r["requests"]) EXPECT_EQ(q.value("status", 0), 200) << q.dump();

    std::vector<std::string> scenes;
    for (const json& s : r["scenes"]) scenes.push_back(s.value("name", ""));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "BaseScene", "Menu", "TrainSelection"}));

    // The native plugin was set up, and the start-up ad was the house ad.
    bool initialised = false;
    // The flags gather matches over the whole list, so neither the position nor the number of
    // matching entries matters.
    for (const json& c : r["native"]) initialised |= c.value("method", "") == "Initilize";
    EXPECT_TRUE(initialised) << r["native"].dump();
    bool houseAd = false, finished = false, rewarded = false;
    for (const json& a : r["ads"]) {
        houseAd |= a.value("kind", "") == "startup" && a["network"] == "HALVEX";
        finished |= a.value("kind", "") == "rewarded" && a.value("op", "") == "finished";
        rewarded |= a.value("op", "") == "reward Coins";
    }
    EXPECT_TRUE(houseAd && finished && rewarded) << r["ads"].dump(1);

    // The day's bonus (1000) and the video's 1000, the toast and the showroom's money text.
    EXPECT_EQ(r["store"].value("TotalMoney", 0), 2000);
    bool toast = false;
    for (const json& t : r["toasts"]) toast |= t.value("text", "") == "1000 Cash Added Successfully";
    EXPECT_TRUE(toast) << r["toasts"].dump();
    EXPECT_EQ(r["texts"].value("MoneyAvailText", ""), "2000");
}

}  // namespace

namespace {

// The total also shows that the video paid once: without it the store would hold 1500, and with a
// second payment 2500.
TEST_F(OnlineFlow, DoubleRewardVideoOnTheCompleteScreenPaysTheRewardAgain) {
    const json r = run("online_double_reward.json");
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump();
    // Bonus 1000, level 1 at three stars 500, the video 500 more.
    EXPECT_EQ(r["store"].value("TotalMoney", 0), 2000);
    EXPECT_EQ(r.value("scene", ""), "LevelComplete");
}

TEST_F(OnlineFlow, CoinsVideoClosedEarlyPaysNothing) {
    const json r = run("online_coins_video_closed_early.json");
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump();
    // Only the day's bonus is left; a paid video would have made it 2000.
    EXPECT_EQ(r["store"].value("TotalMoney", 0), 1000);
    bool shown = false, rewarded = false;
    int requests = 0;
    for (const json& a : r["ads"]) {
        shown |= a.value("kind", "") == "rewarded" && a.value("op", "") == "show";
        // Matches an operation that starts with "reward", such as "reward Coins", so a reward of
        // another kind would be caught too.
        rewarded |= a.value("op", "").rfind("reward", 0) == 0;
        requests += a.value("kind", "") == "rewarded" && a.value("op", "") == "request";
    }
    EXPECT_TRUE(shown) << r["ads"].dump(1);
    EXPECT_FALSE(rewarded) << r["ads"].dump(1);
    // One request brought the video that was shown, and at least one more must follow the close.
    EXPECT_GE(requests, 2) << "a new video is asked for after the early close";
    for (const json& t : r["toasts"]) EXPECT_NE(t.value("text", ""), "1000 Cash Added Successfully");
}

}  // namespace
