#pragma once
// Addresses of the maker's web endpoints. One base address ("endpoints.base") gives every
// endpoint its default; each can be set on its own. The endpoint server in tools/ answers at
// the same paths.
#include <string>

namespace framework {

namespace endpoint_paths {
inline constexpr const char* kTime = "/time.php";
inline constexpr const char* kCommonData = "/config/CommonData.json";
inline constexpr const char* kBaseData = "/config/BaseData.json";
// The install counter's path and query key are fixed; only its server is a setting.
inline constexpr const char* kInstallCount = "/gamedownload/installcount.php";
inline constexpr const char* kInstallCountQuery = "/gamedownload/installcount.php?gamesid=";
inline constexpr const char* kProbe = "/probe";
inline constexpr const char* kExitPageLandscape = "/exit/landscape.html";
inline constexpr const char* kExitPagePortrait = "/exit/portrait.html";
inline constexpr const char* kHouseAdLandscape = "/housead/landscape.png";
inline constexpr const char* kHouseAdPortrait = "/housead/portrait.png";
}  // namespace endpoint_paths

class Endpoints {
public:
    static constexpr const char* kDefaultBase = "http://127.0.0.1:8787";

    // "endpoints.base" without a trailing slash.
    static std::string Base();
    static std::string Time();        // "endpoints.time"
    static std::string CommonData();  // "endpoints.commonData"
    static std::string BaseData();    // "endpoints.baseData"
    // The install counter's server ("endpoints.installCount"), to which the fixed path is added.
    static std::string InstallCountServer();
    // The whole counting address for one package id on `server` (trailing slashes dropped); the
    // id is percent-encoded so it can only ever be the value of `gamesid`.
    static std::string InstallCount(const std::string& packageId, const std::string& server = InstallCountServer());
    static std::string Probe();  // "endpoints.probe"
    // "endpoints.exitPage" names the landscape page; the portrait page has its own key.
    static std::string ExitPage(bool portrait);
    static std::string HouseAdPicture(bool portrait);  // "endpoints.houseAd"/"endpoints.houseAdPortrait"
};

// Percent-encodes everything but unreserved characters (letters, digits, "-", ".", "_", "~").
std::string UrlEncodeComponent(const std::string& text);

}  // namespace framework
