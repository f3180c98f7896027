#pragma once
// What the platform services were asked and what they answered, for the scenario report and
// tests: Java calls ("native"), ad traffic ("ads"), analytics events ("analytics"), toasts
// ("toasts") and everything else a stand-in served ("sdk"). Any thread may add.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class PlatformRecord {
public:
    // Adds `entry` to the section with "t" set to `t` (unscaled seconds since start).
    static void Add(const std::string& section, nlohmann::json entry, double t);
    // The same, stamped with the run's clock now; main thread only.
    static void Add(const std::string& section, nlohmann::json entry);
    // A copy of the section in the order the entries were added (an empty array if none).
    static nlohmann::json Section(const std::string& section);
    // Entries of a section whose members include every member of `match`.
    static nlohmann::json Find(const std::string& section, const nlohmann::json& match);
    static void Clear();
};

}  // namespace engine
