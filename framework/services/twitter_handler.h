#pragma once
// The Twitter kit for sign-in: log-in, the user name of the session, log-out.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/platform/twitter_sdk.h"

namespace framework {

class TwitterHandler : public engine::MonoBehaviour {
    RR_COMPONENT(TwitterHandler, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<TwitterHandler> Instance;
    std::string Name;

    void Awake() override;
    void Start() override;
    void Login();
    std::string GetName() const { return Name; }
    void SignOut();
    // Keeps only the user name; the session's token stays with the kit.
    void LoginCompleteWithCompose(const engine::twitter::TwitterSession& session);
};

}  // namespace framework
