// railrun-endpoints: the maker's web endpoints on 127.0.0.1, for the game to talk to on a
// desktop. See endpoint_server.h for the routes.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/data_folder.h"
#include "tools/endpoints/endpoint_server.h"

namespace {

httplib::Server* running = nullptr;

void stop(int) {
    if (running) running->stop();
}

const char* kUsage =
    "usage: railrun-endpoints [--port N] [--config-dir DIR] [--db FILE]\n"
    "  --port N          port on 127.0.0.1 (default 8787; 0 picks a free one)\n"
    "  --config-dir DIR  folder with CommonData.txt and BaseData.txt (default: the packaged copies)\n"
    "  --db FILE         install counts (default: endpoints.sqlite in the game's data folder)\n";

bool parsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || n < 0 || n > 65535) return false;
    port = int(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8787;
    tools::EndpointOptions options;
    options.configDir = engine::ContentFolder() + "/config";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], port)) {
                std::fprintf(stderr, "railrun-endpoints: bad port %s\n%s", argv[i], kUsage);
                return 2;
            }
        } else if (arg == "--config-dir" && hasValue) {
            options.configDir = argv[++i];
        } else if (arg == "--db" && hasValue) {
            options.databasePath = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "railrun-endpoints: unknown argument %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    if (!std::filesystem::is_directory(options.configDir)) {
        std::fprintf(stderr, "railrun-endpoints: no config folder %s\n", options.configDir.c_str());
        return 1;
    }
    if (options.databasePath.empty()) options.databasePath = engine::DataFolder() + "/endpoints.sqlite";

    tools::EndpointServer endpoints(options);
    std::string error;
    if (!endpoints.Open(&error)) {
        std::fprintf(stderr, "railrun-endpoints: %s\n", error.c_str());
        return 1;
    }
    httplib::Server server;
    tools::ApplyLimits(server);
    endpoints.Register(server);
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        engine::Debug::Log(req.method + " " + req.target + " " + std::to_string(res.status));
    });
    const int bound = tools::BindLoopback(server, port);
    if (bound < 0) {
        std::fprintf(stderr, "railrun-endpoints: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    running = &server;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::printf("railrun-endpoints: http://127.0.0.1:%d (config %s, counts %s)\n", bound, options.configDir.c_str(),
                options.databasePath.c_str());
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
