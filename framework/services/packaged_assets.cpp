#include "framework/services/packaged_assets.h"

#include <fstream>
#include <sstream>

#include "engine/platform/settings.h"

namespace framework {
namespace {
constexpr const char* kScheme = "jar:file://";
constexpr const char* kAssets = "!/assets/";
}  // namespace

std::string AppPackagePath() { return engine::ContentFolder(); }

std::string PackagedAssetAddress(const std::string& fileName) {
    return kScheme + AppPackagePath() + kAssets + fileName + ".txt";
}

std::optional<std::string> ReadPackagedAsset(const std::string& address) {
    const std::string prefix = kScheme + AppPackagePath() + kAssets;
    if (address.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string name = address.substr(prefix.size());
    // One plain file name: no folders, so nothing outside the assets can be named.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return std::nullopt;
    std::ifstream in(AppPackagePath() + "/config/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace framework
