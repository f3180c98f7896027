#include "engine/platform/platform_record.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/time/time.h"

namespace engine {
namespace {
struct PlatformRecordState {
    std::mutex mutex;
    std::map<std::string, nlohmann::json> sections;
};
PlatformRecordState& platformRecordState() {
    static PlatformRecordState s;
    return s;
}
bool matches(const nlohmann::json& entry, const nlohmann::json& match) {
    for (auto it = match.begin(); it != match.end(); ++it)
        if (!entry.contains(it.key()) || entry[it.key()] != it.value()) return false;
    return true;
}
}  // namespace

void PlatformRecord::Add(const std::string& section, nlohmann::json entry, double t) {
    if (!entry.is_object()) entry = {{"value", std::move(entry)}};
    nlohmann::json stamped = {{"t", t}};
    stamped.update(entry);
    std::lock_guard lock(platformRecordState().mutex);
    auto& list = platformRecordState().sections[section];
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(std::move(stamped));
}

void PlatformRecord::Add(const std::string& section, nlohmann::json entry) {
    Add(section, std::move(entry), Time::realtimeSinceStartupAsDouble());
}

nlohmann::json PlatformRecord::Section(const std::string& section) {
    std::lock_guard lock(platformRecordState().mutex);
    auto it = platformRecordState().sections.find(section);
    return it == platformRecordState().sections.end() ? nlohmann::json::array() : it->second;
}

nlohmann::json PlatformRecord::Find(const std::string& section, const nlohmann::json& match) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& e : Section(section))
        if (matches(e, match)) out.push_back(e);
    return out;
}

void PlatformRecord::Clear() {
    std::lock_guard lock(platformRecordState().mutex);
    platformRecordState().sections.clear();
}

}  // namespace engine
