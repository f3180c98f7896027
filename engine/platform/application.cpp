#include "engine/platform/application.h"

#include <clocale>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/data_folder.h"
#include "engine/time/time.h"

namespace engine {
namespace {
struct ApplicationState {
    bool online = true;
    bool headless = false;
    bool quit = false;
    std::vector<std::pair<double, std::string>> opened;
    std::function<void(const std::string&)> handler;
};
ApplicationState& applicationState() {
    static ApplicationState s;
    return s;
}
}  // namespace

std::string Application::version() { return Settings::GetString("app.version", RAILRUN_VERSION); }
std::string Application::identifier() { return Settings::GetString("app.identifier", "com.railrun.game"); }
std::string Application::productName() { return Settings::GetString("app.productName", "Rail Run"); }
std::string Application::persistentDataPath() {
    std::string s = Settings::GetString("app.dataPath");
    return s.empty() ? DataFolder() : s;
}

std::string Application::systemLanguage() {
    std::string s = Settings::GetString("device.language");
    if (!s.empty()) return s;
    // LANG=hi_IN.UTF-8 reads as Hindi, and so on; anything unknown is English.
    const char* lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    if (l.rfind("hi", 0) == 0) return "Hindi";
    if (l.rfind("es", 0) == 0) return "Spanish";
    if (l.rfind("fr", 0) == 0) return "French";
    return "English";
}

std::string Application::deviceModel() { return Settings::GetString("device.model", "Desktop"); }

std::string Application::osArch() {
    std::string s = Settings::GetString("device.osArch");
    if (!s.empty()) return s;
    // As an Android device with this processor reports it.
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__arm__)
    return "armv7l";
#elif defined(__i386__)
    return "i686";
#else
    return "unknown";
#endif
}

NetworkReachability Application::internetReachability() {
    std::string set = Settings::GetString("device.reachability");
    if (set == "none") return NetworkReachability::NotReachable;
    if (set == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (set == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return applicationState().online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetOnline(bool online) { applicationState().online = online; }
bool Application::online() { return applicationState().online; }
bool Application::isHeadless() { return applicationState().headless; }
void Application::SetHeadless(bool on) { applicationState().headless = on; }

void Application::Quit() {
    Debug::Log("Application quit requested");
    applicationState().quit = true;
}
bool Application::quitRequested() { return applicationState().quit; }
void Application::ClearQuit() { applicationState().quit = false; }

void Application::OpenURL(const std::string& uri) {
    applicationState().opened.emplace_back(Time::realtimeSinceStartupAsDouble(), uri);
    if (applicationState().handler) applicationState().handler(uri);
}
const std::vector<std::pair<double, std::string>>& Application::openedURLs() { return applicationState().opened; }
void Application::SetURLHandler(std::function<void(const std::string&)> handler) { applicationState().handler = std::move(handler); }

void Application::Reset() {
    auto handler = applicationState().handler;
    applicationState() = ApplicationState{};
    applicationState().handler = handler;
}

}  // namespace engine
