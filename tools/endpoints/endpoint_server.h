#pragma once
// The routes of the endpoint server, registered on a cpp-httplib server:
//   GET /time.php                               the server time, DD-MM-YYYY#HH:MM:SS
//   GET /config/CommonData.json, BaseData.json  the configuration records (files of the config folder)
//   GET /gamedownload/installcount.php?gamesid=  counts one install of that package; replies the count
//   GET /housead/landscape.png, portrait.png    the house-ad picture
//   GET /exit/landscape.html, portrait.html     the exit page
//   GET /probe                                  the connectivity probe
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>

#include "engine/platform/device_clock.h"
#include "tools/endpoints/exit_page.h"
#include "tools/endpoints/install_counter.h"

namespace tools {

struct EndpointOptions {
    std::string configDir;         // holds CommonData.txt and BaseData.txt
    std::string databasePath;      // the install counts; ":memory:" for none on disk
    std::string productName = "Rail Run";
    ExitPageGame otherGame{"Metro Run", "com.railrun.metro"};
    // The time the time endpoint reports; the machine's local time unless replaced.
    std::function<engine::LocalDateTime()> clock;
};

class EndpointServer {
public:
    explicit EndpointServer(EndpointOptions options);
    // Opens the install-count store; false (with a reason) when it cannot be opened.
    bool Open(std::string* error = nullptr);
    void Register(httplib::Server& server);

    InstallCounter& counter() { return counter_; }

    // The machine's local wall time.
    static engine::LocalDateTime LocalNow();

private:
    EndpointOptions options_;
    InstallCounter counter_;
    std::string landscapePng_, portraitPng_;

    void serveConfig(const std::string& fileName, httplib::Response& res) const;
};

// What the server allows each client, sized for a small public server: a slow or stalled client
// (one byte every few seconds) loses its connection after the read time-out instead of holding a
// worker, a burst of clients waits in the listen queue instead of being refused, and one client
// keeps a connection for a bounded number of requests.
struct ServerLimits {
    int workers = 64;
    int backlog = 1024;
    std::chrono::milliseconds readTimeout{2000};
    std::chrono::milliseconds writeTimeout{5000};
    std::chrono::milliseconds keepAlive{2000};
    std::size_t keepAliveRequests = 20;
    std::size_t payloadBytes = 64 * 1024;
};
void ApplyLimits(httplib::Server& server, const ServerLimits& limits = {});

// Binds 127.0.0.1 only, with the listen queue `backlog` deep. Port 0 takes a free port; the one
// bound is returned (-1 on failure).
int BindLoopback(httplib::Server& server, int port, int backlog = ServerLimits{}.backlog);

// The value of one query parameter, read from the raw target as a whole (everything after the
// first "=" up to the next "&", percent-decoded). Empty when the parameter is absent, given
// more than once, or badly encoded.
std::optional<std::string> QueryParameter(const std::string& target, const std::string& name);

}  // namespace tools
