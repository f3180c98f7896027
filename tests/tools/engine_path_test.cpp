// The game's side of the endpoints: requests sent through the engine's web client to the
// addresses the settings derive, answered by the endpoint server on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/net.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"
#include "framework/services/endpoints.h"
#include "framework/services/server_config.h"
#include "framework/services/time_reply.h"
#include "tools/endpoints/endpoint_server.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using engine::WebRequest;

class EnginePath : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::World::Get().Reset();
        engine::Time::SetRealtimeFromFrames(true);
        engine::Application::SetOnline(true);
        engine::Net::Install();
        dir = fs::temp_directory_path() / ("railrun_engine_path_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        EndpointOptions options;
        options.configDir = engine::ContentFolder() + "/config";
        options.databasePath = ":memory:";
        endpoints = std::make_unique<EndpointServer>(options);
        ASSERT_TRUE(endpoints->Open());
        endpoints->Register(server);
        const int port = BindLoopback(server, 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the listening loop has begun would be missed and the loop would never end.
        for (int i = 0; i < 10000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server.is_running());
        engine::Settings::Clear();
        engine::Settings::Set("endpoints.base", "http://127.0.0.1:" + std::to_string(port));
    }

    void TearDown() override {
        engine::World::Get().Reset();
        engine::Net::Shutdown();
        server.stop();
        if (thread.joinable()) thread.join();
        engine::Settings::Clear();
        engine::Time::SetRealtimeFromFrames(false);
        fs::remove_all(dir);
    }

    // Runs frames until the request is done; only a hang fails, never a slow machine.
    static WebRequest send(WebRequest request) {
        request.Send([](WebRequest&) {});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
            engine::World::Get().Frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::World::Get().Frame(1.0 / 60.0);
        return request;
    }

    fs::path dir;
    std::unique_ptr<EndpointServer> endpoints;
    httplib::Server server;
    std::thread thread;
};

TEST_F(EnginePath, StartUpRequestsSucceed) {
    const WebRequest probe = send(WebRequest::Get(framework::Endpoints::Probe()).SetTimeout(10));
    EXPECT_EQ(probe.result(), WebRequest::Result::Success) << probe.error();

    const WebRequest time = send(WebRequest::Get(framework::Endpoints::Time()));
    ASSERT_EQ(time.result(), WebRequest::Result::Success) << time.error();
    EXPECT_FALSE(framework::ParseTimeReply(time.text()).useDeviceTime) << time.text();

    const WebRequest common = send(WebRequest::Get(framework::Endpoints::CommonData()));
    const WebRequest base = send(WebRequest::Get(framework::Endpoints::BaseData()));
    ASSERT_EQ(common.result(), WebRequest::Result::Success) << common.error();
    ASSERT_EQ(base.result(), WebRequest::Result::Success) << base.error();
    EXPECT_FALSE(framework::ParseCommonData(common.text()).usePackagedCopy);
    EXPECT_FALSE(framework::ParseBaseData(base.text()).usePackagedCopy);

    const std::string id = engine::Application::identifier();
    for (int expected = 1; expected <= 2; ++expected) {
        const WebRequest count = send(WebRequest::Get(framework::Endpoints::InstallCount(id)));
        EXPECT_EQ(count.result(), WebRequest::Result::Success) << count.error();
        EXPECT_EQ(endpoints->counter().Count(id), expected);
    }
}

TEST_F(EnginePath, HouseAdPictureDownloadsAndLoadsAsATexture) {
    const std::string file = (dir / "halvex_ad.jpg").string();
    const WebRequest download = send(WebRequest::GetFile(framework::Endpoints::HouseAdPicture(true), file));
    ASSERT_EQ(download.result(), WebRequest::Result::Success) << download.error();
    engine::Texture texture;
    ASSERT_TRUE(texture.LoadImageFile(file));
    EXPECT_EQ(texture.width, 338);
    EXPECT_EQ(texture.height, 600);

    const WebRequest picture = send(WebRequest::GetTexture(framework::Endpoints::HouseAdPicture(false)));
    ASSERT_EQ(picture.result(), WebRequest::Result::Success) << picture.error();
    ASSERT_TRUE(picture.texture());
    EXPECT_EQ(picture.texture()->width, 600);
    EXPECT_EQ(picture.texture()->height, 372);
}

TEST_F(EnginePath, WithoutTheServerTheProbeFails) {
    server.stop();
    thread.join();
    const WebRequest probe = send(WebRequest::Get(framework::Endpoints::Probe()).SetTimeout(10));
    EXPECT_EQ(probe.result(), WebRequest::Result::ConnectionError);
}

}  // namespace
}  // namespace tools
