#include "tools/endpoints/endpoint_server.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <set>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/settings.h"
#include "framework/services/endpoints.h"
#include "framework/services/server_config.h"
#include "framework/services/time_reply.h"

extern char** environ;

// The thread sanitizer reads this at start-up. Debian's cpp-httplib is built without the
// sanitizer, so the server's own worker threads look racy to it; our code stays checked.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }

namespace tools {
namespace {

namespace fs = std::filesystem;

engine::LocalDateTime fixedTime() {
    engine::LocalDateTime t;
    t.year = 2021;
    t.month = 3;
    t.day = 5;
    t.hour = 14;
    t.minute = 7;
    t.second = 9;
    return t;
}

// The handlers on their own server, on a port of 127.0.0.1 the system picks.
class EndpointServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("railrun_endpoints_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(engine::ContentFolder() + "/config", dir / "config");
        options.configDir = (dir / "config").string();
        options.databasePath = (dir / "counts.sqlite").string();
        options.clock = fixedTime;
    }

    void TearDown() override {
        stop();
        fs::remove_all(dir);
    }

    void start() {
        endpoints = std::make_unique<EndpointServer>(options);
        std::string error;
        ASSERT_TRUE(endpoints->Open(&error)) << error;
        server = std::make_unique<httplib::Server>();
        ApplyLimits(*server, limits);
        endpoints->Register(*server);
        port = BindLoopback(*server, 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
        // A stop before the listening loop has begun would be missed and the loop would never end.
        for (int i = 0; i < 10000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server->is_running());
    }

    void stop() {
        if (server) server->stop();
        if (thread.joinable()) thread.join();
        server.reset();
        endpoints.reset();
    }

    httplib::Result get(const std::string& path) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(10);
        client.set_read_timeout(10);
        return client.Get(path.c_str());
    }

    fs::path dir;
    EndpointOptions options;
    ServerLimits limits;
    std::unique_ptr<EndpointServer> endpoints;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

TEST_F(EndpointServerTest, TimeReplyHasTheFixedForm) {
    start();
    auto res = get("/time.php");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "05-03-2021#14:07:09");
    EXPECT_FALSE(framework::ParseTimeReply(res->body).useDeviceTime);
}

TEST_F(EndpointServerTest, ClockOfTheMachineGivesAReplyThatParses) {
    options.clock = nullptr;
    start();
    auto res = get("/time.php");
    ASSERT_TRUE(res);
    const framework::TimeReply reply = framework::ParseTimeReply(res->body);
    ASSERT_FALSE(reply.useDeviceTime) << res->body;
    EXPECT_GE(reply.time.year, 2024);
}

TEST_F(EndpointServerTest, ConfigurationFilesAreThePackagedRecords) {
    start();
    auto common = get(framework::endpoint_paths::kCommonData);
    auto base = get(framework::endpoint_paths::kBaseData);
    ASSERT_TRUE(common);
    ASSERT_TRUE(base);
    EXPECT_EQ(common->status, 200);
    EXPECT_EQ(base->status, 200);
    EXPECT_EQ(common->get_header_value("Content-Type"), "application/json");
    const auto c = framework::ParseCommonData(common->body);
    const auto b = framework::ParseBaseData(base->body);
    EXPECT_FALSE(c.usePackagedCopy) << c.error;
    EXPECT_FALSE(b.usePackagedCopy) << b.error;
    std::ifstream packaged(engine::ContentFolder() + "/config/BaseData.txt");
    EXPECT_EQ(base->body, std::string(std::istreambuf_iterator<char>(packaged), {}));
}

TEST_F(EndpointServerTest, ConfigFolderOverrideIsServedAsItStands) {
    {
        std::ofstream(dir / "config" / "BaseData.txt") << "{\"MenuAds\":[2]";
    }
    fs::remove(dir / "config" / "CommonData.txt");
    start();
    auto base = get(framework::endpoint_paths::kBaseData);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->status, 200);
    EXPECT_EQ(base->body, "{\"MenuAds\":[2]");
    EXPECT_TRUE(framework::ParseBaseData(base->body).usePackagedCopy);
    auto common = get(framework::endpoint_paths::kCommonData);
    ASSERT_TRUE(common);
    EXPECT_EQ(common->status, 404);
}

TEST_F(EndpointServerTest, InstallCounterCountsPerPackageAndKeepsTheCounts) {
    start();
    struct Case {
        std::string query;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"?gamesid=com.railrun.game", 200, "1\n"},
        {"?gamesid=com.railrun.game", 200, "2\n"},
        {"?gamesid=com.railrun.metro", 200, "1\n"},
        {"", 400, ""},
        {"?gamesid=", 400, ""},
        {"?gamesid=x%27%3B%20DROP%20TABLE%20installs%3B--", 400, ""},
        {"?gamesid=a%2Fb", 400, ""},
        // The whole value counts, not what follows its last "=".
        {"?gamesid=com.test.app%27%20OR%201=1--", 400, ""},
        {"?gamesid=com.test.app'%20OR%201=1--", 400, ""},
        {"?gamesid=1--", 400, ""},
        {"?gamesid=com.railrun.game&gamesid=com.railrun.metro", 400, ""},
        {"?gamesid=com.railrun.game%", 400, ""},
        {"?gamesid=railrun", 400, ""},
        {"?gamesid=com..railrun", 400, ""},
        {"?gamesid=com.9railrun", 400, ""},
        {"?other=1&gamesid=com.railrun.metro", 200, "2\n"},
        {"?gamesid=com%2Erailrun%2Egame", 200, "3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto res = get(std::string(framework::endpoint_paths::kInstallCount) + c.query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (!c.body.empty()) {
            EXPECT_EQ(res->body, c.body);
        }
    }
    stop();
    start();  // the same store file: the counts survive a restart
    auto res = get(std::string(framework::endpoint_paths::kInstallCountQuery) + "com.railrun.game");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "4\n");
    EXPECT_EQ(endpoints->counter().Count("com.railrun.metro"), 2);
}

TEST_F(EndpointServerTest, HouseAdPicturesHaveTheSizesOfTheStartUpAd) {
    start();
    struct Case {
        const char* path;
        int width, height;
    };
    const Case cases[] = {{framework::endpoint_paths::kHouseAdLandscape, 600, 372},
                          {framework::endpoint_paths::kHouseAdPortrait, 338, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(res->body.data()),
                                                      int(res->body.size()), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // Drawn, not blank: the sky at the top is darker than the low sky, and the picture
        // holds far more than a handful of colours.
        auto at = [&](int x, int y) { return pixels + (size_t(y) * size_t(w) + size_t(x)) * 4; };
        EXPECT_LT(int(at(w / 2, 2)[0]), int(at(w / 8, h / 3)[0]));
        std::set<std::uint32_t> colours;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                const unsigned char* p = at(x, y);
                colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            }
        EXPECT_GT(colours.size(), 50u);
        stbi_image_free(pixels);
    }
}

TEST_F(EndpointServerTest, ExitPagesOfferEveryAnswer) {
    start();
    for (const char* path : {framework::endpoint_paths::kExitPageLandscape, framework::endpoint_paths::kExitPagePortrait}) {
        SCOPED_TRACE(path);
        auto res = get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u);
        for (const char* answer : {"close", "no", "rateit", "com.railrun.metro"})
            EXPECT_NE(res->body.find(std::string("href=\"#") + answer + "\""), std::string::npos) << answer;
        EXPECT_NE(res->body.find("Rail Run"), std::string::npos);
    }
}

TEST_F(EndpointServerTest, ProbeAnswersAndOtherPathsDoNot) {
    start();
    auto probe = get(framework::endpoint_paths::kProbe);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->status, 200);
    auto missing = get("/config/../settings.json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// A plain TCP client on the server's port, as a load test needs hundreds of them at once.
int connectTo(int port, bool nonBlocking) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits (up to a generous bound, so a slow machine only waits longer) until the server has
// closed the connection; returns whether it did.
bool closedByServer(int fd, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    char byte;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            const ssize_t n = ::recv(fd, &byte, 1, 0);
            if (n <= 0) return true;
        }
    }
    return false;
}

// Clients that send a byte now and then (or nothing) must neither hold the workers nor keep the
// probe from answering; the read time-out sends them away.
TEST_F(EndpointServerTest, TricklingClientsDoNotStarveTheServer) {
    limits.readTimeout = std::chrono::milliseconds(500);
    start();
    std::vector<int> slow;
    for (int i = 0; i < 2 * 15; ++i) {
        const int fd = connectTo(port, false);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, "G", 1, 0), 1);
        slow.push_back(fd);
    }
    auto probe = get(framework::endpoint_paths::kProbe);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->status, 200);
    EXPECT_EQ(probe->body, "online\n");
    for (int fd : slow) {
        EXPECT_TRUE(closedByServer(fd, std::chrono::seconds(60)));
        ::close(fd);
    }
}

// 500 clients at once: every one is queued and answered, none refused.
TEST_F(EndpointServerTest, BurstOfClientsIsAnsweredInFull) {
    constexpr int kClients = 500;
    start();
    std::vector<int> fds;
    for (int i = 0; i < kClients; ++i) {
        const int fd = connectTo(port, true);
        ASSERT_GE(fd, 0) << "client " << i;
        fds.push_back(fd);
    }
    const std::string request = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::vector<std::string> replies(kClients);
    std::vector<bool> sent(kClients, false), done(kClients, false);
    int finished = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (finished < kClients && std::chrono::steady_clock::now() < deadline) {
        std::vector<pollfd> polls;
        std::vector<int> which;
        for (int i = 0; i < kClients; ++i) {
            if (done[i]) continue;
            polls.push_back({fds[i], short(sent[i] ? POLLIN : POLLOUT), 0});
            which.push_back(i);
        }
        if (::poll(polls.data(), polls.size(), 200) <= 0) continue;
        for (std::size_t k = 0; k < polls.size(); ++k) {
            const int i = which[k];
            if (!polls[k].revents) continue;
            if (!sent[i]) {
                sent[i] = ::send(fds[i], request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size());
                if (!sent[i]) done[i] = true, ++finished;
                continue;
            }
            char buffer[512];
            const ssize_t n = ::recv(fds[i], buffer, sizeof buffer, 0);
            if (n > 0) replies[i].append(buffer, size_t(n));
            else done[i] = true, ++finished;
        }
    }
    int answered = 0;
    for (int i = 0; i < kClients; ++i) {
        if (replies[i].starts_with("HTTP/1.1 200") && replies[i].ends_with("online\n")) ++answered;
        ::close(fds[i]);
    }
    EXPECT_EQ(answered, kClients);
}

TEST(QueryParameter, ReadsTheWholeValueOfOneParameter) {
    struct Case {
        const char* target;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"/p?gamesid=com.a.b", "com.a.b"},
        {"/p?gamesid=x'%20OR%201=1--", "x' OR 1=1--"},
        {"/p?gamesid=a+b", "a b"},
        {"/p?a=1&gamesid=c.d&b=2", "c.d"},
        {"/p?gamesid=", ""},
        {"/p?gamesid", ""},
        {"/p?gamesid=a&gamesid=b", std::nullopt},
        {"/p?gamesid=%zz", std::nullopt},
        {"/p?gamesid=%4", std::nullopt},
        {"/p?games=1", std::nullopt},
        {"/p", std::nullopt},
        {"/p?gamesid=a.b#frag", "a.b"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryParameter(c.target, "gamesid"), c.value) << c.target;
}

TEST(ExitPageHtml, NamesAreEscaped) {
    const std::string html = ExitPageHtml(false, "<b>Run</b>", {"A&B", "x\"y"});
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;Run&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(html.find("href=\"#x&quot;y\""), std::string::npos);
}

// The executable itself: starts on a free loopback port, answers, and uses --config-dir.
TEST_F(EndpointServerTest, ExecutableServesOnLoopback) {
    {
        std::ofstream(dir / "config" / "CommonData.txt") << "{\"MoreGames\":\"from the override\"}";
    }
    const fs::path outFile = dir / "out.txt";
    const std::string configDir = (dir / "config").string(), db = (dir / "bin.sqlite").string();
    std::vector<std::string> args = {RAILRUN_ENDPOINTS_BINARY, "--port", "0", "--config-dir", configDir, "--db", db};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The first line names the address it listens on.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(outFile);
        line.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = line.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    port = std::stoi(line.substr(at + 17));
    auto common = get(framework::endpoint_paths::kCommonData);
    auto probe = get(framework::endpoint_paths::kProbe);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(common);
    EXPECT_EQ(common->body, "{\"MoreGames\":\"from the override\"}");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->status, 200);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace tools
