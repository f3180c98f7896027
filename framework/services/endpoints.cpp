/*
 * Builds the service addresses from settings. Most come from derived, which prefers an address set
 * under the endpoint's own key and otherwise joins the common base and a fixed path. Settings are
 * read on each call, so a changed value takes effect at the next request.
 */
#include "framework/services/endpoints.h"

#include "engine/platform/settings.h"

namespace framework {
namespace {

std::string trimSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// The key's own value when it is set and not empty, otherwise the base plus the path.
std::string derived(const char* key, const char* path) {
    // An address set under its own key is returned exactly as written, with no slash trimmed and
    // no path added.
    const std::string own = engine::Settings::GetString(key);
    if (!own.empty()) return own;
    return Endpoints::Base() + path;
}

}  // namespace

std::string Endpoints::Base() {
    std::string base = trimSlash(engine::Settings::GetString("endpoints.base"));
    // The test follows the trimming, so a setting of just "/" also falls back to the default base.
    return base.empty() ? std::string(kDefaultBase) : base;
}

std::string Endpoints::Time() { return derived("endpoints.time", endpoint_paths::kTime); }
std::string Endpoints::CommonData() { return derived("endpoints.commonData", endpoint_paths::kCommonData); }
std::string Endpoints::BaseData() { return derived("endpoints.baseData", endpoint_paths::kBaseData); }

std::string Endpoints::InstallCountServer() {
    // This yields a server and not a full address, since InstallCount appends the query and the
    // package id.
    const std::string own = trimSlash(engine::Settings::GetString("endpoints.installCount"));
    return own.empty() ? Base() : own;
}

std::string Endpoints::InstallCount(const std::string& packageId, const std::string& server) {
    return trimSlash(server) + endpoint_paths::kInstallCountQuery + UrlEncodeComponent(packageId);
}

std::string Endpoints::Probe() { return derived("endpoints.probe", endpoint_paths::kProbe); }

std::string Endpoints::ExitPage(bool portrait) {
    // Each orientation has its own key, so overriding one leaves the other on its derived address.
    return portrait ? derived("endpoints.exitPagePortrait", endpoint_paths::kExitPagePortrait)
                    : derived("endpoints.exitPage", endpoint_paths::kExitPageLandscape);
}

std::string Endpoints::HouseAdPicture(bool portrait) {
    return portrait ? derived("endpoints.houseAdPortrait", endpoint_paths::kHouseAdPortrait)
                    : derived("endpoints.houseAd", endpoint_paths::kHouseAdLandscape);
}

std::string UrlEncodeComponent(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Works on bytes, so a UTF-8 "é" becomes "%C3%A9" and a space "%20". The unsigned type keeps c
    // >> 4 within 0 to 15 for bytes above 127; a signed char could index before the table.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace framework
