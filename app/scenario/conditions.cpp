#include "app/scenario/registry.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"

namespace app::scenario {

bool Compare(const nlohmann::json& v, const nlohmann::json& cond, std::string& why) {
    static const char* ops[] = {"eq", "ne", "lt", "le", "gt", "ge"};
    bool any = false;
    for (const char* op : ops) {
        auto it = cond.find(op);
        if (it == cond.end()) continue;
        any = true;
        const nlohmann::json& want = *it;
        bool ok;
        std::string o = op;
        if (v.is_number() && want.is_number()) {
            double a = v.get<double>(), b = want.get<double>();
            ok = o == "eq" ? a == b : o == "ne" ? a != b : o == "lt" ? a < b : o == "le" ? a <= b : o == "gt" ? a > b : a >= b;
        } else if (o == "eq" || o == "ne") {
            ok = (v == want) == (o == "eq");
        } else {
            ok = false;  // ordering needs numbers on both sides
        }
        if (!ok) return false;
    }
    if (!any) why = "condition needs one of eq, ne, lt, le, gt, ge";
    return any;
}

bool Evaluate(Run& run, const nlohmann::json& cond, std::string& why) {
    if (!cond.is_object() || cond.empty()) {
        why = "a condition must be an object";
        return false;
    }
    for (auto& [key, fn] : registry().conditions)
        if (cond.contains(key)) return fn(run, cond, why);
    why = "unknown condition " + cond.dump();
    return false;
}

void RegisterBuiltinConditions() {
    RegisterCondition("scene", [](Run&, const nlohmann::json& c, std::string&) {
        return c["scene"].is_string() && engine::SceneManager::GetActiveScene().name == c["scene"].get<std::string>();
    });
    RegisterCondition("field", [](Run& run, const nlohmann::json& c, std::string& why) {
        if (!c["field"].is_string()) {
            why = "field wants \"Class.field\"";
            return false;
        }
        bool found = false;
        nlohmann::json v = run.FieldValue(c["field"].get<std::string>(), found);
        if (!found) return false;  // the component may appear later
        return Compare(v, c, why);
    });
    RegisterCondition("store", [](Run&, const nlohmann::json& c, std::string& why) {
        if (!c["store"].is_string()) {
            why = "store wants a key";
            return false;
        }
        nlohmann::json all = engine::PlayerPrefs::Dump();
        auto it = all.find(c["store"].get<std::string>());
        if (it == all.end()) return false;
        return Compare(*it, c, why);
    });
    RegisterCondition("log", [](Run& run, const nlohmann::json& c, std::string&) {
        if (!c["log"].is_string()) return false;
        return run.log.Seen(c["log"].get<std::string>());
    });
    RegisterCondition("active", [](Run&, const nlohmann::json& c, std::string&) {
        return c["active"].is_string() && engine::GameObject::Find(c["active"].get<std::string>()) != nullptr;
    });
    // The opposite: no active object of that name (a panel closed, a camera off).
    RegisterCondition("inactive", [](Run&, const nlohmann::json& c, std::string&) {
        return c["inactive"].is_string() && engine::GameObject::Find(c["inactive"].get<std::string>()) == nullptr;
    });
    RegisterCondition("text", [](Run& run, const nlohmann::json& c, std::string& why) {
        if (!c["text"].is_string()) return false;
        nlohmann::json texts = run.Texts();
        auto it = texts.find(c["text"].get<std::string>());
        if (it == texts.end()) return false;
        return Compare(*it, c, why);
    });
    RegisterCondition("all", [](Run& run, const nlohmann::json& c, std::string& why) {
        if (!c["all"].is_array()) {
            why = "all wants a list";
            return false;
        }
        for (auto& sub : c["all"])
            if (!Evaluate(run, sub, why)) return false;
        return true;
    });
    RegisterCondition("any", [](Run& run, const nlohmann::json& c, std::string& why) {
        if (!c["any"].is_array()) {
            why = "any wants a list";
            return false;
        }
        for (auto& sub : c["any"])
            if (Evaluate(run, sub, why)) return true;
        return false;
    });
}

}  // namespace app::scenario
