#include "framework/hub/internet_handler.h"

#include <chrono>

#include "engine/net/web_request.h"
#include "engine/platform/settings.h"
#include "engine/time/time.h"
#include "framework/services/endpoints.h"

namespace framework {

RR_REGISTER(InternetHandler) {
    r.Field("timeOut", &InternetHandler::timeOut);
    r.Field("timer", &InternetHandler::timer);
    r.Field("failed", &InternetHandler::failed);
}

void InternetHandler::Awake() { Instance = this; }

engine::Routine InternetHandler::CheckInternetConnection(std::function<void(bool)> action) {
    // "hub.probeUrl" (the scenario files' key) wins over the endpoint address when set.
    std::string url = engine::Settings::GetString("hub.probeUrl");
    if (url.empty()) url = Endpoints::Probe();
    engine::WebRequest probe = engine::WebRequest::Get(url);
    // Our own time-out decides; the request's limit only keeps it from outliving the check.
    probe.SetTimeout(double(timeOut) + 5);
    auto wait = probe.Send();
    (void)wait;
    // The network answers in wall-clock time; a headless run steps frames far faster than
    // that, so the time-out also needs timeOut seconds of real time to have passed.
    const auto sent = std::chrono::steady_clock::now();
    auto wallSeconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count(); };
    while (!probe.isDone()) {
        if (timer > timeOut && wallSeconds() > timeOut) {
            failed = true;
            break;
        }
        // Unscaled: a paused time scale must not stop the time-out.
        timer += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    // Any reply counts, an error status included: only a transport failure means no network.
    const auto result = probe.result();
    bool ok = probe.isDone() && !failed &&
              (result == engine::WebRequest::Result::Success || result == engine::WebRequest::Result::ProtocolError);
    if (!probe.isDone()) probe.Abort();
    if (action) action(ok);
}

}  // namespace framework
