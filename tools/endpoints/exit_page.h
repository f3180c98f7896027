#pragma once
// The exit web page shown when the player leaves the game. Each choice is a link whose
// fragment is the answer the page's web view hands back to the game: "close" (leave),
// "no" (stay), "rateit" (rate this game) or another game's package id (open its store page).
#include <string>

namespace tools {

struct ExitPageGame {
    std::string title;
    std::string packageId;
};

std::string ExitPageHtml(bool portrait, const std::string& productName, const ExitPageGame& otherGame);

// Text safe inside HTML element content and quoted attributes.
std::string EscapeHtml(const std::string& text);

}  // namespace tools
