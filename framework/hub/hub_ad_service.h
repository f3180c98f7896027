#pragma once
// The framework's side of the game's ad service: each call goes to the live service hub
// (PluginManager) and does nothing while there is none.
namespace framework {

// Installs it in the contract's service slot; done once at start.
void InstallHubAdService();

}  // namespace framework
