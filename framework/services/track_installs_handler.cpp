#include "framework/services/track_installs_handler.h"

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "framework/services/endpoints.h"
#include "framework/services/framework_keys.h"

namespace framework {

RR_REGISTER(TrackInstallsHandler) {
    r.Field("TrackServer", &TrackInstallsHandler::TrackServer);
    r.Op("Initialize", &TrackInstallsHandler::Initialize);
}

void TrackInstallsHandler::Awake() {
    Instance = this;
    if (TrackServer.empty()) TrackServer = Endpoints::InstallCountServer();
}

engine::Routine TrackInstallsHandler::Initialize() {
    if (engine::PlayerPrefs::HasKey(keys::INSTALLCOUNT_INCREASE)) {
        co_await engine::NextFrame();
        co_return;
    }
    const std::string url = Endpoints::InstallCount(engine::Application::identifier(), TrackServer);
    engine::WebRequest reply = co_await engine::WebRequest::Get(url).Send();
    // A reply with an error status did not count the install either, so it is retried like a
    // transport error. The reply's body is not read.
    if (reply.result() != engine::WebRequest::Result::Success) {
        engine::Debug::Log("Download count couldn't be increased");
        co_return;
    }
    engine::Debug::Log("Download count increased Successfully");
    engine::PlayerPrefs::SetString(keys::INSTALLCOUNT_INCREASE, "Increased");
}

}  // namespace framework
