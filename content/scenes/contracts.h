#pragma once
// Installs, at start, what the game and the framework share through contract/: the framework's
// ad service and the train catalogue's table for the game.
namespace content {
void InstallContracts();
}
