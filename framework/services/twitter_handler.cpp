#include "framework/services/twitter_handler.h"

#include "engine/core/log.h"
#include "framework/hub/on_main.h"
#include "framework/services/login_handler.h"

namespace framework {

namespace tw = engine::twitter;

RR_REGISTER(TwitterHandler) {
    r.Field("Name", &TwitterHandler::Name);
    r.Op("Login", &TwitterHandler::Login);
    r.Op("SignOut", &TwitterHandler::SignOut);
}

void TwitterHandler::Awake() {
    Instance = this;
    NoteMainThread();
}

void TwitterHandler::Start() { tw::Twitter::Get().Init(); }

void TwitterHandler::Login() {
    // The kit answers on its own thread; the answer writes the store and loads a scene.
    Weak<TwitterHandler> self(this);
    tw::Twitter::Get().LogIn(
        [self](const tw::TwitterSession& session) {
            OnMain([self, session] {
                if (TwitterHandler* h = self.get()) h->LoginCompleteWithCompose(session);
            });
        },
        [](const tw::ApiError& error) {
            OnMain([message = error.message] {
                engine::Debug::LogError(message);
                if (LoginHandler* login = LoginHandler::Instance) login->OnAuthenticationFinished(false);
            });
        });
}

void TwitterHandler::LoginCompleteWithCompose(const tw::TwitterSession& session) {
    Name = session.userName;
    engine::Debug::LogError(Name);
    if (LoginHandler* login = LoginHandler::Instance) login->OnAuthenticationFinished(true);
}

void TwitterHandler::SignOut() { tw::Twitter::Get().LogOut(); }

}  // namespace framework
