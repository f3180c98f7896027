// The online start-up and a coins video, through the real binary against the endpoint server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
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

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string and no
// error, so a wrong path shows up only later, in whatever uses the text.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game runs as a process of its own, while the server it talks to runs on a thread of the test
// process. A test may change the served records first, then calls run() once and checks the JSON
// report it gets back.
class OnlineFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // get the same path, so what an earlier one left there is removed first.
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
        // Port 0 lets the system pick a free port. Binding here, before the thread starts, means
        // the number is known by the time run() writes it into the scenario.
        port = tools::BindLoopback(*server, 0);
        ASSERT_GT(port, 0);
        // The shipped records as they stand: their links are paths on whatever server
        // "endpoints.base" names, here one on a port of its own (never the default 8787).
        const std::string content = engine::ContentFolder();
        for (const char* name : {"CommonData.txt", "BaseData.txt"})
            fs::copy_file(fs::path(content) / "config" / name, dir / "config" / name, fs::copy_options::overwrite_existing);
        ASSERT_NE(port, 8787);
        // listen_after_bind blocks until the server is stopped, so it needs its own thread. The
        // loop below waits up to 10000 steps of at least 1 ms, roughly ten seconds, so that the
        // binary isn't started before the server accepts requests.
        thread = std::thread([this] { server->listen_after_bind(); });
        for (int i = 0; i < 10000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server->is_running());
    }
    // This also runs when an ASSERT in SetUp has failed, hence the checks for a missing server and
    // a thread never started. The server has to stop before the join, as the thread ends only when
    // listening does, and the folder it serves from goes last.
    void TearDown() override {
        if (server) server->stop();
        if (thread.joinable()) thread.join();
        fs::remove_all(dir);
    }

    // Merges `patch` over the served BaseData record.
    void patchBaseData(const json& patch) {
        // A merge patch changes the named keys and leaves the others alone: an array is replaced
        // as a whole, not joined, and a null removes its key. Call this before run(), because the
        // binary reads the record from the server while it starts.
        json base = json::parse(readText(dir / "config" / "BaseData.txt"));
        base.merge_patch(patch);
        // The stream is a temporary that closes at the end of the statement, so the record is
        // complete on disk before the next request can read it.
        std::ofstream(dir / "config" / "BaseData.txt", std::ios::binary) << base.dump(1);
    }

    json run(const std::string& file) {
        std::string text = readText(fs::path(FLOW_DIR) / file);
        text = std::regex_replace(text, std::regex("PORT"), std::to_string(port));
        const fs::path scenario = dir / "scenario.json", report = dir / "report.json", data = dir / "data";
        std::ofstream(scenario) << text;
        // The redirection sends both output streams of the binary to out.txt, which a test can
        // print when the run fails. The exit status is kept in a member because only the report is
        // returned.
        auto r = app::scenario::test::RunScenarioBinary(RAILRUN_BINARY, scenario, report,
                                                        " >" + (dir / "out.txt").string() + " 2>&1", data);
        status = r.status;
        return std::move(r.report);
    }

    fs::path dir;
    // Declared before the server so that it is destroyed after it: the server's routes were
    // registered by this object.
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
    // This has to come before any value() call, which throws on JSON that is not an object.
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump();

    // Probe, server time, both configurations, the house-ad picture, then the install count.
    const std::vector<std::string> p = paths(r["requests"]);
    const std::vector<std::string> startup = {"/probe", "/time.php", "/config/CommonData.json", "/config/BaseData.json",
                                              "/housead/landscape.png"};
    // Must be fatal, since the next line steps five entries into the list. Only those first five
    // are compared in order; later requests just have to succeed.
    ASSERT_GE(p.size(), startup.size());
    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + long(startup.size())), startup);
    // An entry without a status counts as 0, so a request that never got an answer fails as well.
    for (const json& q : r["requests"]) EXPECT_EQ(q.value("status", 0), 200) << q.dump();
    // The packaged house-ad link is a path, so the picture comes from this server's own port.
    bool fromThisServer = false;
    for (const json& q : r["requests"])
        fromThisServer |= q.value("url", "") == "http://127.0.0.1:" + std::to_string(port) + "/housead/landscape.png";
    EXPECT_TRUE(fromThisServer) << r["requests"].dump(1);

    std::vector<std::string> scenes;
    for (const json& s : r["scenes"]) scenes.push_back(s.value("name", ""));
    // The whole list is compared, so a scene loaded twice or an extra one in between fails too.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "BaseScene", "Menu", "TrainSelection"}));

    // The native plugin was set up, and the start-up ad was the house ad.
    bool initialised = false;
    for (const json& c : r["native"]) initialised |= c.value("method", "") == "Initilize";
    EXPECT_TRUE(initialised) << r["native"].dump();
    // One plugin object for the whole run: the start-up ad asks whether its game is installed
    // through the one that received "Initilize".
    int pluginObjects = 0;
    bool askedInstalled = false;
    for (const json& c : r["native"]) {
        pluginObjects += c.value("class", "") == "com.halvex.nativefunctionalities.MainActivity" && c.value("method", "") == "<init>";
        // The method is tested first because "args" is read without a fallback, and only entries
        // of this method are sure to need it.
        askedInstalled |= c.value("method", "") == "isAppInstalled" && c["args"] == json::array({"com.railrun.metro"});
    }
    EXPECT_EQ(pluginObjects, 1) << r["native"].dump();
    EXPECT_TRUE(askedInstalled) << r["native"].dump();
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

    // The framework's own components are in the report's fields too.
    for (const char* cls : {"PluginManager", "ServerDataHandler", "HalvexLibHandler_Halvex", "MenuAdHandler_Halvex",
                            "GameDataHandler"})
        EXPECT_TRUE(r["fields"].contains(cls)) << cls;
    EXPECT_EQ(r["fields"]["GameDataHandler"].value("hasRecord", false), true);
    // The fallback of -1 makes an absent field fail instead of passing for a real value.
    EXPECT_EQ(r["fields"]["HalvexLibHandler_Halvex"].value("nativeDialogType", -1), 5);
    EXPECT_EQ(r["fields"]["MenuAdHandler_Halvex"].value("isAdLoaded", false), true) << "the house ad was shown";
}

}  // namespace

namespace {

// Had the video paid nothing, the total would stay at 1500, so the sum tells the two outcomes
// apart.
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
    // The day's bonus alone; a paid video would have made it 2000.
    EXPECT_EQ(r["store"].value("TotalMoney", 0), 1000);
    bool shown = false, rewarded = false;
    int requests = 0;
    for (const json& a : r["ads"]) {
        shown |= a.value("kind", "") == "rewarded" && a.value("op", "") == "show";
        // rfind from position 0 is a starts-with test, so a reward of any kind counts here, not
        // just "reward Coins".
        rewarded |= a.value("op", "").rfind("reward", 0) == 0;
        requests += a.value("kind", "") == "rewarded" && a.value("op", "") == "request";
    }
    EXPECT_TRUE(shown) << r["ads"].dump(1);
    EXPECT_FALSE(rewarded) << r["ads"].dump(1);
    EXPECT_GE(requests, 2) << "a new video is asked for after the early close";
    for (const json& t : r["toasts"]) EXPECT_NE(t.value("text", ""), "1000 Cash Added Successfully");
}

}  // namespace

namespace {

// The ads report's entries of one kind, in order, as "NETWORK op".
std::vector<std::string> adOps(const json& ads, const std::string& kind) {
    // An entry whose network is not a string yields the bare op, such as "closed", while one with
    // a network yields "VUNGLE timeout".
    std::vector<std::string> out;
    for (const json& a : ads)
        if (a.value("kind", "") == kind)
            out.push_back((a["network"].is_string() ? a["network"].get<std::string>() + " " : std::string()) + a.value("op", ""));
    return out;
}

// Gives the time of the first matching entry, or -1 when there is none. An empty network matches
// only entries whose network is null, meaning those not tied to one network.
double timeOf(const json& ads, const std::string& kind, const std::string& network, const std::string& op) {
    for (const json& a : ads)
        if (a.value("kind", "") == kind && a.value("op", "") == op && (network.empty() ? a["network"].is_null() : a["network"] == network))
            return a.value("t", -1.0);
    return -1;
}

bool contains(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The store link is opened and the scenario never resumes the game, yet the start-up has to go on
// to the menu by itself.
TEST_F(OnlineFlow, UpdateWithoutAResumeStillReachesTheMenu) {
    const json r = run("update_without_resume.json");
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump();
    bool store = false;
    for (const json& o : r["opened"]) store |= o.value("uri", "") == "market://details?id=com.railrun.game";
    EXPECT_TRUE(store) << r["opened"].dump();
    EXPECT_EQ(r.value("scene", ""), "Menu");
}

TEST_F(OnlineFlow, NeverAnsweringNetworkLetsTheNextOneFillWithinTheTimeOut) {
    const json r = run("never_answering_network.json");
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump() << r["ads"].dump(1);
    const std::vector<std::string> ops = adOps(r["ads"], "rewarded");
    EXPECT_TRUE(contains(ops, "VUNGLE timeout")) << r["ads"].dump(1);
    EXPECT_TRUE(contains(ops, "ENGINE load")) << r["ads"].dump(1);
    const double asked = timeOf(r["ads"], "rewarded", "VUNGLE", "request");
    const double gaveUp = timeOf(r["ads"], "rewarded", "VUNGLE", "timeout");
    // Guards against a time-out raised at once. If no time-out was logged, gaveUp is -1 and the
    // check fails as well.
    EXPECT_GE(gaveUp - asked, 0.5);
    EXPECT_EQ(r["store"].value("TotalMoney", 0), 2000);
}

TEST_F(OnlineFlow, AllRefusingPassThenAFillingNetworkShowsAnAdAfterTheBackOff) {
    const json r = run("refusing_pass_then_fill.json");
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump() << r["ads"].dump(1);
    const double exhausted = timeOf(r["ads"], "rewarded", "", "exhausted");
    const double retry = timeOf(r["ads"], "rewarded", "", "retry");
    // Needed before the subtraction: a missing entry gives -1, and a retry at 0.2 would then seem
    // to have waited 1.2 and pass.
    ASSERT_GE(exhausted, 0) << r["ads"].dump(1);
    EXPECT_GE(retry - exhausted, 1.0) << "the retry waits its back-off";
    EXPECT_TRUE(contains(adOps(r["ads"], "rewarded"), "VUNGLE load")) << r["ads"].dump(1);
    EXPECT_EQ(r["store"].value("TotalMoney", 0), 2000);
}

TEST_F(OnlineFlow, AudienceNetworkClosedWithoutAValidationAnswerAsksForANewVideo) {
    // The list is replaced as a whole, so the single entry 5 is all that remains of the packaged
    // networks.
    patchBaseData({{"RewardVideoAds", {5}}});
    const json r = run("audience_closed_early.json");
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status;
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump() << r["ads"].dump(1);
    const std::vector<std::string> ops = adOps(r["ads"], "rewarded");
    const auto shown = std::find(ops.begin(), ops.end(), "FACEBOOK show");
    ASSERT_NE(shown, ops.end()) << r["ads"].dump(1);
    // Each search starts where the last one ended, so the order show, closed, request is checked.
    // The request that loaded the first video comes before the show and can't satisfy the last
    // check.
    const auto closed = std::find(shown, ops.end(), "closed");
    ASSERT_NE(closed, ops.end()) << "closed early is reported";
    EXPECT_NE(std::find(closed, ops.end(), "FACEBOOK request"), ops.end()) << "a new video is asked for";
    EXPECT_EQ(r["store"].value("TotalMoney", 0), 1000) << "no coins for a video closed early";
}

// Every stand-in answers on its worker thread; the framework hands each answer to the main
// thread. Under the tsan preset the binary is built with ThreadSanitizer, which fails the run
// on any race.
TEST_F(OnlineFlow, EveryServiceAnsweringOnItsWorkerThread) {
    const json r = run("services_on_worker_threads.json");
    ASSERT_FALSE(r.is_discarded()) << "no report; exit status " << status << "\n" << readText(dir / "out.txt");
    ASSERT_TRUE(r.value("ok", false)) << r.value("error", json()).dump();
    // Checked apart from "ok" because ThreadSanitizer reports a race through the exit status, even
    // when the scenario itself went through.
    EXPECT_EQ(status, 0) << readText(dir / "out.txt");
    bool shared = false, twitter = false;
    for (const json& e : r["sdk"]) shared |= e.value("service", "") == "facebook" && e.value("op", "") == "ShareLink";
    for (const json& n : r["native"])
        twitter |= n.value("method", "") == "nativeShare" && !n["args"].empty() && n["args"][0] == "com.twitter.android";
    EXPECT_TRUE(shared) << r["sdk"].dump();
    EXPECT_TRUE(twitter) << r["native"].dump();
    EXPECT_EQ(r.value("scene", ""), "Menu");
}

}  // namespace
