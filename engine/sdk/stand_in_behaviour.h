#pragma once
// How a stand-in behaves, from the settings under "sdk.<service>.":
//   fill     bool    an ad (or a sign-in, a saved game) is there to give          default true
//   latency  seconds from a request to its answer                                  default 0.5
//   outcome  text    how a shown ad or a log-in ends (see each service)            default "complete"
//   thread   "main" or "worker": where the SDK's callbacks arrive                  default "main"
//   duration seconds a placeholder ad runs before it finishes by itself            default 3
// Read on the main thread at the moment of each call.
#include <string>

namespace engine::sdk {

struct Behaviour {
    bool fill = true;
    double latency = 0.5;
    std::string outcome = "complete";
    bool worker = false;
    double duration = 3;
};

// `service` is the settings key: "admob", "engineads", "vungle", "ironsource", "audience",
// "applovin", "facebook", "twitter", "gameservice", "push".
Behaviour BehaviourOf(const std::string& service);

// The settings key of a service from the names a scenario may use: the key itself, the ad
// network's slot name ("ADMOB", "ENGINE", "VUNGLE", "IRONSOURCE", "FACEBOOK", "APPLOVIN") or the
// service's display name. Empty when unknown.
std::string ServiceKey(const std::string& name);
// The name a placeholder shows for the service ("AdMob", "Vungle", ...).
std::string DisplayName(const std::string& serviceKey);

}  // namespace engine::sdk
