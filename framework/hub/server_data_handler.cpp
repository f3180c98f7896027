/*
 * Fetches the two remote configuration records and keeps them for the rest of the framework.
 * LoadServerData asks for the common record, then the base record, and each passes through the
 * same chain: the server's reply, the packaged copy, the built-in defaults. Both are therefore
 * filled before the hub is told to go on. Other code reads them through LoadedCommonData and
 * LoadedBaseData, which give null until then.
 */
#include "framework/hub/server_data_handler.h"

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "framework/hub/component_lookup.h"
#include "framework/hub/default_server_data.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/service_ports.h"
#include "framework/services/endpoints.h"
#include "framework/services/packaged_assets.h"

namespace framework {

RR_REGISTER(ServerDataHandler) {
    r.Field("isInitilized", &ServerDataHandler::isInitilized);
    r.Field("CommomDataFileName", &ServerDataHandler::CommomDataFileName);
    r.Field("BaseDataFileName", &ServerDataHandler::BaseDataFileName);
    // The record is turned into JSON text and parsed back to give a JSON value; before loading the
    // value is JSON null.
    r.Computed("CommonData", [](const ServerDataHandler& h) {
        return h.CommonData ? nlohmann::json::parse(ToJsonText(*h.CommonData)) : nlohmann::json();
    });
    r.Computed("BaseData", [](const ServerDataHandler& h) {
        return h.BaseData ? nlohmann::json::parse(ToJsonText(*h.BaseData)) : nlohmann::json();
    });
}

void ServerDataHandler::Awake() { Instance = this; }

// The pointer leads into the handler's own optional, so fetch it anew where it is needed: a later
// load replaces the record.
const BaseData* LoadedBaseData() {
    ServerDataHandler* data = ServerDataHandler::Instance;
    return data && data->BaseData ? &*data->BaseData : nullptr;
}

const CommonData* LoadedCommonData() {
    ServerDataHandler* data = ServerDataHandler::Instance;
    return data && data->CommonData ? &*data->CommonData : nullptr;
}

void LoadFrameworkData() {
    // The typed port is preferred; only when no such object is found is the operation called by
    // name on "GameDataHandler".
    if (GameDataPort* data = engine::FindObjectOfType<GameDataPort>()) data->HubNoInternetLoadGameData();
    else CallOp(FindLive("GameDataHandler"), "NoInternetLoadGameData");
}

namespace {

// The packaged copy, read as the platform reads files inside the app package. The packaged
// copies ship with the app and must parse; if one does not, the built-in defaults stand in so a
// record is always there after loading.
template <class R, class ParseFn, class DefaultFn>
R Packaged(const std::string& fileName, ParseFn parse, DefaultFn fallback) {
    std::string address = PackagedAssetAddress(fileName);
    if (auto text = ReadPackagedAsset(address)) {
        auto parsed = parse(*text);
        // When set, usePackagedCopy means the text gave no usable record. This already is the
        // packaged copy, so the next resort is the defaults.
        if (!parsed.usePackagedCopy) return parsed.record;
        engine::Debug::LogError("Packaged configuration " + address + " is not valid: " + parsed.error);
    } else {
        engine::Debug::LogError("Packaged configuration " + address + " is missing");
    }
    return fallback();
}

// The server's record when it answered with a valid one, else the packaged copy.
template <class R, class ParseFn, class DefaultFn>
R FromReply(const engine::WebRequest& reply, const std::string& what, const std::string& fileName, ParseFn parse,
            DefaultFn fallback) {
    if (reply.result() == engine::WebRequest::Result::Success) {
        auto parsed = parse(reply.text());
        if (!parsed.usePackagedCopy) return parsed.record;
        engine::Debug::LogError(what + " from the server is not a valid record (" + parsed.error +
                                "); using the packaged copy");
    } else {
        engine::Debug::Log(what + " request failed (" + reply.error() + "); using the packaged copy");
    }
    return Packaged<R>(fileName, parse, fallback);
}

}  // namespace

engine::Routine ServerDataHandler::LoadServerData() {
    PluginManager* hub = PluginManager::Instance;
    std::string commonUrl = hub ? hub->CommonDataURL : std::string();
    std::string baseUrl = hub ? hub->BaseDataURL : std::string();

    engine::WebRequest common = co_await engine::WebRequest::Get(commonUrl).Send();
    // The word struct is needed because the member CommonData hides the type of the same name
    // inside this class.
    CommonData = FromReply<struct CommonData>(common, "CommonData", CommomDataFileName, [](const std::string& t) { return ParseCommonData(t); },
                                              DefaultCommonData);
    // Runs on whichever record was chosen, so relative links in the packaged copy or the defaults
    // are resolved too.
    ResolveRelativeLinks(*CommonData, Endpoints::Base());
    engine::WebRequest base = co_await engine::WebRequest::Get(baseUrl).Send();
    BaseData = FromReply<struct BaseData>(base, "BaseData", BaseDataFileName, [](const std::string& t) { return ParseBaseData(t); }, DefaultBaseData);

    co_await engine::NextFrame();

    if (auto* bridge = engine::FindObjectOfType<NativeBridgePort>()) bridge->HubLoadWebView();
    // Looked up again because the hub may have been destroyed or replaced while the routine was
    // suspended.
    hub = PluginManager::Instance;
    // Set before the hub is called, so whatever OnServerDataLoaded starts already sees the handler
    // as ready.
    isInitilized = true;
    if (hub) hub->OnServerDataLoaded();
}

}  // namespace framework
