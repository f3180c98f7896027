#pragma once
// App and device facts the game asks for, and the few app-level actions it takes. Every fact
// can be set by a setting, so a test can stand in for any device.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    static std::string version();         // settings "app.version"
    static std::string identifier();      // settings "app.identifier"
    static std::string productName();     // settings "app.productName"
    static std::string persistentDataPath();  // settings "app.dataPath", else the data folder
    static std::string systemLanguage();  // from settings "device.language", else the locale
    static std::string deviceModel();     // settings "device.model"
    // The processor as a device's Java runtime names it ("x86_64", "aarch64", "armv7l"):
    // settings "device.osArch", else this machine's.
    static std::string osArch();
    // settings "device.reachability" ("none", "carrier", "lan") when set; otherwise follows
    // SetOnline (reachable over the local network while online).
    static NetworkReachability internetReachability();
    static void SetOnline(bool online);
    static bool online();
    static bool isHeadless();
    static void SetHeadless(bool on);

    // Quitting ends the frame loop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuit();

    // Links handed to the platform's opener; the desktop records them and can pass them on.
    static void OpenURL(const std::string& uri);
    static const std::vector<std::pair<double, std::string>>& openedURLs();
    static void SetURLHandler(std::function<void(const std::string&)> handler);
    static void Reset();
};

}  // namespace engine
