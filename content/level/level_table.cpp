#include "content/level/level_table.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "game/progression/objective_pop_up.h"

namespace content {

std::string LevelTablePath() { return engine::ContentFolder() + "/levels/levels.json"; }

bool LoadLevelTable(const std::string& path, std::vector<LevelTableEntry>& out, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
        why = path + " must be a JSON object with a list \"levels\"";
        return false;
    }
    std::vector<LevelTableEntry> table;
    const nlohmann::json& levels = j["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& e = levels[i];
        const std::string where = path + ": levels[" + std::to_string(i) + "]";
        LevelTableEntry t;
        auto field = [&](const char* key, int& v, int lo) {
            if (!e.is_object() || !e.contains(key) || !e[key].is_number_integer()) {
                why = where + "." + key + " must be a whole number";
                return false;
            }
            // Read wide, so a number beyond a 32-bit int is refused instead of cut short.
            const nlohmann::json& n = e[key];
            const bool above = n.is_number_unsigned() ? n.get<std::uint64_t>() > std::uint64_t(INT_MAX)
                                                      : n.get<std::int64_t>() > INT_MAX;
            if (above) {
                why = where + "." + key + " must be at most " + std::to_string(INT_MAX);
                return false;
            }
            const std::int64_t wide = n.is_number_unsigned() ? std::int64_t(n.get<std::uint64_t>()) : n.get<std::int64_t>();
            if (wide < lo) {
                why = where + "." + key + " must be at least " + std::to_string(lo);
                return false;
            }
            v = int(wide);
            return true;
        };
        // maxXP below 3 would leave no star thresholds.
        if (!field("level", t.level, 1) || !field("TotalTime", t.TotalTime, 1) || !field("TotalStops", t.TotalStops, 1) ||
            !field("maxXP", t.maxXP, 3) || !field("reward", t.reward, 0))
            return false;
        if (t.level != int(i) + 1) {
            why = where + ".level must be " + std::to_string(i + 1) + " (entries go in level order)";
            return false;
        }
        table.push_back(t);
    }
    out = std::move(table);
    return true;
}

const std::vector<LevelTableEntry>& LevelTable() {
    static std::vector<LevelTableEntry> table;
    static bool read = false;
    if (!read) {
        read = true;
        std::string why;
        if (!LoadLevelTable(LevelTablePath(), table, why)) engine::Debug::LogError("level table: " + why);
    }
    return table;
}

void FillLevelTable(game::ObjectivePopUp& popUp, const std::vector<LevelTableEntry>& table) {
    popUp.maxXP.clear();
    popUp.TotalTime.clear();
    popUp.TotalStops.clear();
    for (const LevelTableEntry& e : table) {
        popUp.maxXP.push_back(e.maxXP);
        popUp.TotalTime.push_back(e.TotalTime);
        popUp.TotalStops.push_back(e.TotalStops);
    }
}

game::ObjectivePopUp* PrepareLevelTable() {
    game::ObjectivePopUp* popUp = game::ObjectivePopUp::instance.isLive() ? game::ObjectivePopUp::instance.get() : nullptr;
    if (!popUp) {
        // A survivor, as the map's pop-up leaves its table readable after the map has closed.
        engine::GameObject* holder = engine::GameObject::Create("LevelTable");
        engine::DontDestroyOnLoad(holder);
        popUp = holder->AddComponent<game::ObjectivePopUp>();
    }
    FillLevelTable(*popUp, LevelTable());
    // The pop-up takes `instance` when it starts; a level woken before that reads it already.
    game::ObjectivePopUp::instance = popUp;
    return popUp;
}

}  // namespace content
