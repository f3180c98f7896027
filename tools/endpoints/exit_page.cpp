#include "tools/endpoints/exit_page.h"

namespace tools {

std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string ExitPageHtml(bool portrait, const std::string& productName, const ExitPageGame& otherGame) {
    const std::string name = EscapeHtml(productName);
    const std::string layout = portrait ? "portrait" : "landscape";
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>Leave " + name + "?</title>\n";
    html +=
        "<style>\n"
        "body{margin:0;font-family:sans-serif;background:#1f2a4d;color:#fff;text-align:center}\n"
        "main{padding:24px}\n"
        ".landscape main{display:flex;flex-wrap:wrap;justify-content:center;align-items:center;gap:16px}\n"
        "a{display:inline-block;margin:8px;padding:14px 28px;border-radius:10px;color:#fff;"
        "text-decoration:none;font-size:20px}\n"
        ".close{background:#b3261e}.no{background:#1a7f3c}.rate{background:#e0a100}.more{background:#2d5fa8}\n"
        "</style>\n</head>\n";
    html += "<body class=\"" + layout + "\">\n<main>\n";
    html += "<h1>Leaving " + name + "?</h1>\n";
    html += "<p>Your progress is saved. Come back soon, the trains are waiting.</p>\n";
    html += "<a class=\"no\" href=\"#no\" data-callback=\"no\">Keep driving</a>\n";
    html += "<a class=\"rate\" href=\"#rateit\" data-callback=\"rateit\">Rate " + name + "</a>\n";
    if (!otherGame.packageId.empty()) {
        const std::string pkg = EscapeHtml(otherGame.packageId);
        html += "<a class=\"more\" href=\"#" + pkg + "\" data-callback=\"" + pkg + "\">Try " +
                EscapeHtml(otherGame.title) + "</a>\n";
    }
    html += "<a class=\"close\" href=\"#close\" data-callback=\"close\">Exit</a>\n";
    html += "</main>\n</body>\n</html>\n";
    return html;
}

}  // namespace tools
