#pragma once
// Text files packaged with the app, addressed the way the platform addresses files inside an
// app package: "jar:file://" + the package's path + "!/assets/" + the file's name. On the
// desktop the package is the content folder and its assets are content/config/.
#include <optional>
#include <string>

namespace framework {

// The package's path: the content folder.
std::string AppPackagePath();
// "jar:file://<package>!/assets/<fileName>.txt"
std::string PackagedAssetAddress(const std::string& fileNameWithoutExtension);
// The text of a packaged asset, or nothing for an address outside this app's package, a name
// that reaches outside the assets folder, or a missing file.
std::optional<std::string> ReadPackagedAsset(const std::string& address);

}  // namespace framework
