#include "framework/services/login_scene_calls.h"

#include "framework/services/login_handler.h"

namespace framework {

RR_REGISTER(LoginSceneCalls) {
    r.Op("Guest", &LoginSceneCalls::Guest);
    r.Op("Twitter", &LoginSceneCalls::Twitter);
    r.Op("Facebook", &LoginSceneCalls::Facebook);
}

namespace {
void Login(LoginHandler::LoginType type) {
    if (LoginHandler* login = LoginHandler::Instance) login->Login(type);
}
}  // namespace

void LoginSceneCalls::Guest() { Login(LoginHandler::LoginType::GUEST); }
void LoginSceneCalls::Twitter() { Login(LoginHandler::LoginType::TWITTER); }
void LoginSceneCalls::Facebook() { Login(LoginHandler::LoginType::FACEBOOK); }

}  // namespace framework
