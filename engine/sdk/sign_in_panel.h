#pragma once
// The placeholder sign-in screen of a social network or the game service, for the outcome
// "manual": the service's name, the account it would sign in, "SdkSignInOk" and
// "SdkSignInCancel".
#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

void OpenSignInPanel(const std::string& service, const std::string& account, std::function<void(bool accepted)> answer);

// A panel that lists lines (leaderboard scores, achievements) with "SdkPanelClose".
void OpenListPanel(const std::string& title, const std::vector<std::string>& lines);

}  // namespace engine::sdk
