#pragma once
// The player's way into the game: guest, Facebook or Twitter. A social sign-in is remembered in
// the store with the player's name.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/render/texture.h"

namespace framework {

class LoginHandler : public engine::MonoBehaviour {
    RR_COMPONENT(LoginHandler, engine::MonoBehaviour)
public:
    enum class LoginType : std::int32_t { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };
    // What getAuthenticatedType answers without a remembered sign-in.
    static constexpr int kNoLogin = 100;

    static inline engine::StaticInstance<LoginHandler> Instance;
    LoginType loginType = LoginType::GUEST;

    void Awake() override { Instance = this; }

    void Login(LoginType type);
    void OnAuthenticationFinished(bool isLoggedIn);
    bool isAuthenticated();
    int getAuthenticatedType();
    std::string GetName();
    // The Facebook profile picture after a Facebook sign-in whose picture has arrived.
    std::optional<engine::Sprite> getProfilePicture();
    static engine::Sprite ConvertToSprite(const std::shared_ptr<engine::Texture>& texture);
    void SignOut();

    static const char* LoginTypeName(int type);
};

}  // namespace framework
