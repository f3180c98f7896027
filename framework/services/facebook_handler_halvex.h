#pragma once
// The Facebook SDK for the framework: start-up and activation, log-in with read permissions,
// the player's name and profile picture, sharing the game's link, and app events.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/platform/facebook_sdk.h"

namespace engine {
class Texture;
}

namespace framework {

class FacebookHandler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(FacebookHandler_Halvex, engine::MonoBehaviour)
public:
    // What the current log-in is for.
    enum class SignIn : std::int32_t { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };

    static inline engine::StaticInstance<FacebookHandler_Halvex> Instance;
    std::string userName;
    SignIn signIn = SignIn::NONE;
    std::shared_ptr<engine::Texture> PlayerProfilePic;

    void Awake() override;

    void Initialize();
    void Login(SignIn purpose);
    void SignOut();
    void LogEvent(const std::string& page);
    void LogEvent(const std::string& page, int levelNo);

    void AuthCallback(const engine::facebook::ILoginResult& result);
    void LoadName();
    void NameCallBack(const engine::facebook::IGraphResult& result);
    void LoadProfilePicture();
    // The "url" text of the reply's "data" object; empty when it is missing.
    static std::string DeserializePictureUrl(const std::string& result);
    engine::Routine DownloadPicture(std::string url);
    void MyPictureCallback(std::shared_ptr<engine::Texture> texture);
    void OnFacebookAuthenticated(SignIn purpose);
    void OnFacebookAuthenticationFailed(SignIn purpose);
    void FacebookshareMainThread();
    void ShareCallback(const engine::facebook::IShareResult& result);
};

}  // namespace framework
