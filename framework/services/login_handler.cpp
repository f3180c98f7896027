#include "framework/services/login_handler.h"

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "framework/hub/plugin_manager.h"
#include "framework/services/facebook_handler_halvex.h"
#include "framework/services/framework_keys.h"
#include "framework/services/twitter_handler.h"

namespace framework {

RR_REGISTER(LoginHandler) {
    r.Field("loginType", &LoginHandler::loginType);
    r.Op("Login", &LoginHandler::Login);
    r.Op("OnAuthenticationFinished", &LoginHandler::OnAuthenticationFinished);
    r.Op("SignOut", &LoginHandler::SignOut);
}

const char* LoginHandler::LoginTypeName(int type) {
    switch (static_cast<LoginType>(type)) {
        case LoginType::GUEST: return "GUEST";
        case LoginType::FACEBOOK: return "FACEBOOK";
        case LoginType::TWITTER: return "TWITTER";
    }
    return "";
}

void LoginHandler::Login(LoginType type) {
    loginType = type;
    switch (type) {
        case LoginType::GUEST: OnAuthenticationFinished(false); break;
        case LoginType::FACEBOOK:
            if (FacebookHandler_Halvex* fb = FacebookHandler_Halvex::Instance) fb->Login(FacebookHandler_Halvex::SignIn::Authenticattion);
            break;
        case LoginType::TWITTER:
            if (TwitterHandler* tw = TwitterHandler::Instance) tw->Login();
            break;
    }
}

void LoginHandler::OnAuthenticationFinished(bool isLoggedIn) {
    engine::Debug::LogError(std::string(LoginTypeName(int(loginType))) + (isLoggedIn ? "True" : "False"));
    if (loginType != LoginType::GUEST && isLoggedIn) {
        // Stored before the scene changes, so the next screen already sees the sign-in.
        engine::PlayerPrefs::SetInt(keys::LOGIN_TYPE, static_cast<int>(loginType));
        std::string name;
        if (loginType == LoginType::FACEBOOK) {
            if (FacebookHandler_Halvex* fb = FacebookHandler_Halvex::Instance) name = fb->userName;
        } else if (TwitterHandler* tw = TwitterHandler::Instance) {
            name = tw->GetName();
        }
        engine::PlayerPrefs::SetString(keys::PLAYER_NAME, name);
    }
    if ((loginType == LoginType::GUEST || isLoggedIn) && PluginManager::Instance)
        engine::SceneManager::LoadScene(PluginManager::Instance->NextScene);
}

bool LoginHandler::isAuthenticated() {
    if (!engine::PlayerPrefs::HasKey(keys::LOGIN_TYPE)) return false;
    engine::Debug::LogError(std::string("isAuthenticated:::") + LoginTypeName(engine::PlayerPrefs::GetInt(keys::LOGIN_TYPE)));
    return true;
}

int LoginHandler::getAuthenticatedType() {
    int type = engine::PlayerPrefs::GetInt(keys::LOGIN_TYPE, kNoLogin);
    engine::Debug::LogError(std::to_string(type));
    return type;
}

std::string LoginHandler::GetName() {
    if (isAuthenticated()) return engine::PlayerPrefs::GetString(keys::PLAYER_NAME, "");
    return "Player";
}

std::optional<engine::Sprite> LoginHandler::getProfilePicture() {
    if (engine::PlayerPrefs::GetInt(keys::LOGIN_TYPE, kNoLogin) != int(LoginType::FACEBOOK)) return std::nullopt;
    FacebookHandler_Halvex* fb = FacebookHandler_Halvex::Instance;
    if (!fb || !fb->PlayerProfilePic) return std::nullopt;
    return ConvertToSprite(fb->PlayerProfilePic);
}

engine::Sprite LoginHandler::ConvertToSprite(const std::shared_ptr<engine::Texture>& texture) {
    engine::Sprite s;
    s.texture = texture;
    s.x = 0;
    s.y = 0;
    s.w = texture ? float(texture->width) : 0;
    s.h = texture ? float(texture->height) : 0;
    return s;
}

void LoginHandler::SignOut() {
    switch (engine::PlayerPrefs::GetInt(keys::LOGIN_TYPE, kNoLogin)) {
        case int(LoginType::TWITTER):
            if (TwitterHandler* tw = TwitterHandler::Instance) tw->SignOut();
            break;
        case int(LoginType::FACEBOOK):
            if (FacebookHandler_Halvex* fb = FacebookHandler_Halvex::Instance) fb->SignOut();
            break;
        default: break;
    }
    engine::PlayerPrefs::DeleteKey(keys::LOGIN_TYPE);
    engine::PlayerPrefs::DeleteKey(keys::PLAYER_NAME);
    engine::Debug::LogError("Sign OUt Successfully");
}

}  // namespace framework
