#include "engine/sdk/event_file.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_record.h"
#include "engine/time/time.h"

namespace engine::sdk {

std::string EventFilePath(const std::string& backendKey) {
    return Application::persistentDataPath() + "/analytics/" + backendKey + ".jsonl";
}

void AppendEvent(const std::string& backendKey, const std::string& backendName, const std::string& event,
                 nlohmann::json value, nlohmann::json extra) {
    const double t = Time::realtimeSinceStartupAsDouble();
    nlohmann::json e = {{"t", t}, {"backend", backendName}, {"event", event}, {"value", value}};
    if (extra.is_object()) e.update(extra);
    PlatformRecord::Add("analytics", e, t);

    const std::string path = EventFilePath(backendKey);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    // Invalid UTF-8 in an event name is replaced, never allowed to stop the write.
    if (out) out << e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Debug::LogError("Analytics stand-in: could not write " + path);
}

}  // namespace engine::sdk
