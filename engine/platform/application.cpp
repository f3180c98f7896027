#include "engine/platform/application.h"

#include <clocale>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/data_folder.h"
#include "engine/time/time.h"

namespace engine {
namespace {
struct State {
    bool online = true;
    bool headless = false;
    bool quit = false;
    std::vector<std::pair<double, std::string>> opened;
    std::function<void(const std::string&)> handler;
};
State& S() {
    static State s;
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
    return S().online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetOnline(bool online) { S().online = online; }
bool Application::online() { return S().online; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool on) { S().headless = on; }

void Application::Quit() {
    Debug::Log("Application quit requested");
    S().quit = true;
}
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuit() { S().quit = false; }

void Application::OpenURL(const std::string& uri) {
    S().opened.emplace_back(Time::realtimeSinceStartupAsDouble(), uri);
    if (S().handler) S().handler(uri);
}
const std::vector<std::pair<double, std::string>>& Application::openedURLs() { return S().opened; }
void Application::SetURLHandler(std::function<void(const std::string&)> handler) { S().handler = std::move(handler); }

void Application::Reset() {
    auto handler = S().handler;
    S() = State{};
    S().handler = handler;
}

}  // namespace engine
