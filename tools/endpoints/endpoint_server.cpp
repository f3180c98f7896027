#include "tools/endpoints/endpoint_server.h"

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
        const std::string id = req.get_param_value("gamesid");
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

int BindLoopback(httplib::Server& server, int port) {
    if (port == 0) return server.bind_to_any_port("127.0.0.1");
    return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

}  // namespace tools
