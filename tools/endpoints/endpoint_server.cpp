#include "tools/endpoints/endpoint_server.h"

#include <sys/socket.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "framework/services/endpoints.h"
#include "framework/services/server_config.h"
#include "framework/services/time_reply.h"
#include "tools/endpoints/house_ad_picture.h"

namespace tools {
namespace {
namespace paths = framework::endpoint_paths;

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

}  // namespace

engine::LocalDateTime EndpointServer::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    engine::LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = std::min(tm.tm_sec, 59);  // a leap second is reported as :59
    t.dayOfWeek = tm.tm_wday;
    return t;
}

EndpointServer::EndpointServer(EndpointOptions options) : options_(std::move(options)) {
    if (!options_.clock) options_.clock = &EndpointServer::LocalNow;
    landscapePng_ = EncodePng(DrawHouseAd(false));
    portraitPng_ = EncodePng(DrawHouseAd(true));
}

bool EndpointServer::Open(std::string* error) { return counter_.Open(options_.databasePath, error); }

void EndpointServer::serveConfig(const std::string& fileName, httplib::Response& res) const {
    std::string text;
    if (!readFile(options_.configDir + "/" + fileName, text)) {
        res.status = 404;
        res.set_content(fileName + " is not in the config folder\n", "text/plain");
        return;
    }
    // Served as it stands, so a broken file can be tried on purpose; the log says so.
    const bool common = fileName.rfind("CommonData", 0) == 0;
    const std::string error =
        common ? framework::ParseCommonData(text).error : framework::ParseBaseData(text).error;
    if (!error.empty()) engine::Debug::LogError("endpoints: " + fileName + " is not a valid record: " + error);
    res.set_content(text, "application/json");
}

void EndpointServer::Register(httplib::Server& server) {
    server.Get(paths::kTime, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(framework::FormatTimeReply(options_.clock()), "text/plain");
    });
    server.Get(paths::kCommonData, [this](const httplib::Request&, httplib::Response& res) {
        serveConfig("CommonData.txt", res);
    });
    server.Get(paths::kBaseData, [this](const httplib::Request&, httplib::Response& res) {
        serveConfig("BaseData.txt", res);
    });
    server.Get(paths::kInstallCount, [this](const httplib::Request& req, httplib::Response& res) {
        // Not req.get_param_value: it keeps only the text after the last "=" of the pair, so
        // "gamesid=x' OR 1=1--" would count the id "1--".
        const std::string id = QueryParameter(req.target, "gamesid").value_or("");
        if (!InstallCounter::IsPackageId(id)) {
            res.status = 400;
            res.set_content("gamesid must be a package id\n", "text/plain");
            return;
        }
        const auto count = counter_.Increment(id);
        if (!count) {
            res.status = 500;
            res.set_content("the install count could not be stored\n", "text/plain");
            return;
        }
        res.set_content(std::to_string(*count) + "\n", "text/plain");
    });
    server.Get(paths::kHouseAdLandscape, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(landscapePng_, "image/png");
    });
    server.Get(paths::kHouseAdPortrait, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(portraitPng_, "image/png");
    });
    server.Get(paths::kExitPageLandscape, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(ExitPageHtml(false, options_.productName, options_.otherGame), "text/html; charset=utf-8");
    });
    server.Get(paths::kExitPagePortrait, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(ExitPageHtml(true, options_.productName, options_.otherGame), "text/html; charset=utf-8");
    });
    server.Get(paths::kProbe, [](const httplib::Request&, httplib::Response& res) {
        res.set_content("online\n", "text/plain");
    });
}

void ApplyLimits(httplib::Server& server, const ServerLimits& limits) {
    const int workers = limits.workers;
    server.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
    server.set_read_timeout(limits.readTimeout);
    server.set_write_timeout(limits.writeTimeout);
    server.set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.keepAlive).count());
    server.set_keep_alive_max_count(limits.keepAliveRequests);
    server.set_payload_max_length(limits.payloadBytes);
}

int BindLoopback(httplib::Server& server, int port, int backlog) {
    // The library's own listen queue holds 5 connections; the listening socket is remembered as it
    // is made, so it can be given a deeper one (listen() again on a listening socket resizes it).
    auto listening = std::make_shared<int>(-1);
    server.set_socket_options([listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = sock;
    });
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound >= 0 && *listening >= 0 && ::listen(*listening, backlog) != 0)
        engine::Debug::LogError("endpoints: the listen queue stays at the library's default");
    return bound;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

std::optional<std::string> QueryParameter(const std::string& target, const std::string& name) {
    const std::size_t q = target.find('?');
    if (q == std::string::npos) return std::nullopt;
    std::string_view query(target);
    query.remove_prefix(q + 1);
    if (const std::size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    std::optional<std::string> found;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        const std::optional<std::string> key = percentDecoded(pair.substr(0, eq));
        if (!key || *key != name) continue;
        if (found) return std::nullopt;  // twice: which one would count is anyone's guess
        found = percentDecoded(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!found) return std::nullopt;
    }
    return found;
}

}  // namespace tools
