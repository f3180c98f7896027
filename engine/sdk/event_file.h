#pragma once
// Analytics back-ends on a desktop keep their events as JSON lines, one file per back-end in
// "analytics/" under the data folder, and in the "analytics" section of the platform record.
#include <nlohmann/json.hpp>
#include <string>

namespace engine::sdk {

// The file of a back-end ("gameanalytics" gives DATA/analytics/gameanalytics.jsonl).
std::string EventFilePath(const std::string& backendKey);
// Appends {"t", "backend", "event", "value", ...extra} to the file and the record. A file that
// cannot be written costs only an error log line.
void AppendEvent(const std::string& backendKey, const std::string& backendName, const std::string& event,
                 nlohmann::json value, nlohmann::json extra = nullptr);

}  // namespace engine::sdk
