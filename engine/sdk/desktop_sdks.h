#pragma once
// The desktop stand-ins for every platform service: the native plugin and the Java classes the
// game reaches, the six ad networks, the social networks, the game service, the analytics
// back-ends and the push service. Each stand-in's fill, latency, outcome and callback thread
// are settings under "sdk.<service>." (see stand_in_behaviour.h), read at each call, so they can
// change while the game runs.
namespace engine::sdk {

// Installs a fresh set of stand-ins (nothing loaded, nobody signed in, empty records) and the
// frame hook that delivers their main-thread answers; a later call starts over.
void InstallDesktopStandIns();
// Puts the null services back, drops pending answers and stops the worker thread (tests).
void RemoveDesktopStandIns();

}  // namespace engine::sdk
