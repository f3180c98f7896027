#include "framework/services/facebook_handler_halvex.h"
#include "contract/local_text.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "framework/hub/component_lookup.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/on_main.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/halvex_lib_handler_halvex.h"
#include "framework/services/login_handler.h"

namespace framework {

namespace fb = engine::facebook;

RR_REGISTER(FacebookHandler_Halvex) {
    r.Field("userName", &FacebookHandler_Halvex::userName);
    r.Field("signIn", &FacebookHandler_Halvex::signIn);
    r.Op("Initialize", &FacebookHandler_Halvex::Initialize);
    r.Op("Login", &FacebookHandler_Halvex::Login);
    r.Op("SignOut", &FacebookHandler_Halvex::SignOut);
    r.Op("LogEvent", static_cast<void (FacebookHandler_Halvex::*)(const std::string&)>(&FacebookHandler_Halvex::LogEvent));
}

namespace {
constexpr const char* kFacebookApp = "com.facebook.katana";
}  // namespace

// Every SDK answer below comes back on the SDK's own thread and is handed to the main thread
// before it touches this component, the store, the scenes or the hub.
void FacebookHandler_Halvex::Awake() {
    Instance = this;
    NoteMainThread();
}

void FacebookHandler_Halvex::Initialize() {
    fb::FB& sdk = fb::FB::Get();
    if (!sdk.IsInitialized()) sdk.Init([] { OnMain([] { fb::FB::Get().ActivateApp(); }); });
    else sdk.ActivateApp();
}

void FacebookHandler_Halvex::Login(SignIn purpose) {
    fb::FB& sdk = fb::FB::Get();
    HalvexLibHandler_Halvex* bridge = HalvexLibHandler_Halvex::Instance;
    if (!bridge || !bridge->IsGameAlreadyInstalled(kFacebookApp)) sdk.SetShareDialogMode(fb::ShareDialogMode::WEB);
    if (!PluginManager::Online()) {
        if (PluginManager::Instance) PluginManager::Instance->ShowToast(contract::LocalText("NoInternet", "Internet Not Available"));
        return;
    }
    signIn = purpose;
    if (sdk.IsLoggedIn()) {
        LoadProfilePicture();
        OnFacebookAuthenticated(signIn);
        return;
    }
    Weak<FacebookHandler_Halvex> self(this);
    sdk.LogInWithReadPermissions({"public_profile", "email", "user_friends"}, [self](const fb::ILoginResult& result) {
        OnMain([self, result] {
            if (FacebookHandler_Halvex* h = self.get()) h->AuthCallback(result);
        });
    });
}

// The log-in result carries the access token: it is never written to a log.
void FacebookHandler_Halvex::AuthCallback(const fb::ILoginResult&) {
    if (!fb::FB::Get().IsLoggedIn()) {
        OnFacebookAuthenticationFailed(signIn);
        return;
    }
    if (PluginManager::Online()) LoadProfilePicture();
    LoadName();
}

void FacebookHandler_Halvex::LoadName() {
    Weak<FacebookHandler_Halvex> self(this);
    fb::FB::Get().API("me?fields=name", fb::HttpMethod::GET, [self](const fb::IGraphResult& result) {
        OnMain([self, result] {
            if (FacebookHandler_Halvex* h = self.get()) h->NameCallBack(result);
        });
    });
}

void FacebookHandler_Halvex::NameCallBack(const fb::IGraphResult& result) {
    nlohmann::json reply = nlohmann::json::parse(result.RawResult, nullptr, false);
    if (reply.is_object() && reply.contains("name") && reply["name"].is_string()) userName = reply["name"].get<std::string>();
    else engine::Debug::LogError("Facebook name reply without a name" + (result.Error.empty() ? "" : ": " + result.Error));
    OnFacebookAuthenticated(signIn);
}

void FacebookHandler_Halvex::LoadProfilePicture() {
    Weak<FacebookHandler_Halvex> self(this);
    fb::FB::Get().API("/me/picture?g&width=128&height=128&redirect=false", fb::HttpMethod::GET,
                      [self](const fb::IGraphResult& result) {
                          OnMain([self, result] {
                              FacebookHandler_Halvex* h = self.get();
                              if (!h) return;
                              if (!result.Error.empty()) {
                                  engine::Debug::LogError(result.Error);
                                  return;
                              }
                              h->StartCoroutine(h->DownloadPicture(DeserializePictureUrl(result.RawResult)));
                          });
                      });
}

std::string FacebookHandler_Halvex::DeserializePictureUrl(const std::string& result) {
    nlohmann::json reply = nlohmann::json::parse(result, nullptr, false);
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object()) return "";
    const nlohmann::json& data = reply["data"];
    if (!data.contains("url") || !data["url"].is_string()) return "";
    return data["url"].get<std::string>();
}

// The address is fetched as given: a secure address stays secure.
engine::Routine FacebookHandler_Halvex::DownloadPicture(std::string url) {
    if (url.empty()) co_return;
    engine::WebRequest reply = co_await engine::WebRequest::GetTexture(url).Send();
    if (reply.result() == engine::WebRequest::Result::Success && reply.texture()) MyPictureCallback(reply.texture());
}

void FacebookHandler_Halvex::MyPictureCallback(std::shared_ptr<engine::Texture> texture) {
    PlayerProfilePic = std::move(texture);
    engine::Debug::LogError("Facebook Profile Picture Loaded:::" + PlayerProfilePic->name + " (" +
                            std::to_string(PlayerProfilePic->width) + "x" + std::to_string(PlayerProfilePic->height) + ")");
}

void FacebookHandler_Halvex::OnFacebookAuthenticated(SignIn purpose) {
    switch (purpose) {
        case SignIn::SHARE:
        case SignIn::SHAREPOPUP: {
            Weak<FacebookHandler_Halvex> self(this);
            MainThread::Call(Func([self] {
                if (FacebookHandler_Halvex* h = self.get()) h->FacebookshareMainThread();
            }));
            break;
        }
        case SignIn::Authenticattion:
            if (LoginHandler* login = LoginHandler::Instance) login->OnAuthenticationFinished(true);
            break;
        case SignIn::NONE: break;
    }
}

void FacebookHandler_Halvex::OnFacebookAuthenticationFailed(SignIn purpose) {
    if (purpose == SignIn::Authenticattion)
        if (LoginHandler* login = LoginHandler::Instance) login->OnAuthenticationFinished(false);
}

void FacebookHandler_Halvex::FacebookshareMainThread() {
    const BaseData* config = LoadedBaseData();
    if (!config) return;
    Weak<FacebookHandler_Halvex> self(this);
    fb::FB::Get().ShareLink(config->Share.FacebookShare, "", "", "", [self](const fb::IShareResult& result) {
        OnMain([self, result] {
            if (FacebookHandler_Halvex* h = self.get()) h->ShareCallback(result);
        });
    });
}

void FacebookHandler_Halvex::ShareCallback(const fb::IShareResult& result) {
    if (!result.Error.empty() && PluginManager::Instance) PluginManager::Instance->ShowToast(result.Error);
    if (!result.Error.empty() || result.Cancelled) {
        engine::Debug::LogError(result.Error);
        return;
    }
    engine::Debug::Log("Facebook share done");
    CallOp(FindLive("BridgeManager_Halvex"), "OnFacebookShare", static_cast<int>(signIn));
}

void FacebookHandler_Halvex::SignOut() {
    if (fb::FB::Get().IsLoggedIn()) fb::FB::Get().LogOut();
}

void FacebookHandler_Halvex::LogEvent(const std::string& page) {
    fb::FB& sdk = fb::FB::Get();
    if (sdk.IsInitialized()) sdk.LogAppEvent(page, 1.0f);
}

void FacebookHandler_Halvex::LogEvent(const std::string& page, int levelNo) {
    fb::FB& sdk = fb::FB::Get();
    if (sdk.IsInitialized()) sdk.LogAppEvent(page, 1.0f, {{page, levelNo}});
}

}  // namespace framework
