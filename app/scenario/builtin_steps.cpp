#include <cmath>
#include <limits>

#include "app/scenario/registry.h"
#include "engine/core/class_info.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"

namespace app::scenario {

void RegisterBuiltinConditions();

bool ReadSeconds(const nlohmann::json& v, double& out, std::string& why, const std::string& what) {
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kMaxStepSeconds)) {
        why = what + " wants seconds from 0 to " + std::to_string(long(kMaxStepSeconds)) + ", not " + v.dump();
        return false;
    }
    out = v.get<double>();
    return true;
}

long FramesFor(const Run& run, double seconds) {
    const double frames = std::ceil(seconds / run.frameDt() - 1e-9);
    return frames > 0 ? long(frames) : 0;
}

void SettleInput(Run& run) {
    int guard = 0;
    do {
        run.Frame();
    } while (engine::Input::HasPendingEvents() && ++guard < 16 && !run.quit);
}

namespace {

// Whether a component of the object has the operation a message names.
bool answers(const engine::GameObject& go, const std::string& message) {
    for (const auto& c : go.components())
        if (c->GetClass().FindOp(message)) return true;
    return false;
}

bool toArg(const nlohmann::json& j, engine::Arg& out, std::string& why) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) {
        // A whole number the game cannot hold is a typo, not an argument to pass on truncated.
        if (!(j.get<double>() >= std::numeric_limits<int>::min() && j.get<double>() <= std::numeric_limits<int>::max())) {
            why = "a message argument " + j.dump() + " is beyond a whole number's range";
            return false;
        }
        out = j.get<int>();
    } else if (j.is_number()) {
        if (!(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max())) {
            why = "a message argument " + j.dump() + " is beyond a number's range";
            return false;
        }
        out = j.get<float>();
    }
    else if (j.is_string()) out = j.get<std::string>();
    else {
        why = "a message argument is a number, a bool, a string or null";
        return false;
    }
    return true;
}
}  // namespace

void RegisterBuiltins() {
    RegisterBuiltinConditions();

    RegisterStep("wait", [](Run& run, const nlohmann::json& v, std::string& why) {
        double seconds = 0;
        if (!ReadSeconds(v, seconds, why, "wait")) return false;
        run.Frames(FramesFor(run, seconds));
        return true;
    });

    RegisterStep("frames", [](Run& run, const nlohmann::json& v, std::string& why) {
        // At most a day of frames at the run's step: a bigger count is a typo, not a test.
        const double most = std::floor(kMaxStepSeconds / run.frameDt());
        if (!v.is_number_integer() || !(v.get<double>() >= 0 && v.get<double>() <= most)) {
            why = "frames wants a count from 0 to " + std::to_string(long(most));
            return false;
        }
        run.Frames(v.get<long>());
        return true;
    });

    RegisterStep("until", [](Run& run, const nlohmann::json& v, std::string& why) {
        // `v` is the whole step: {"until": COND, "timeout": s}
        const nlohmann::json& cond = v["until"];
        double timeout = 60.0;
        if (v.contains("timeout") && !ReadSeconds(v["timeout"], timeout, why, "until's timeout")) return false;
        double deadline = run.now() + timeout;
        while (true) {
            std::string reason;
            if (Evaluate(run, cond, reason)) return true;
            if (!reason.empty()) {
                why = reason;
                return false;
            }
            if (run.now() >= deadline - 1e-9 || run.quit) {
                why = "until timed out after " + std::to_string(timeout) + " s: " + cond.dump();
                return false;
            }
            run.Frame();
        }
    });

    RegisterStep("set", [](Run& run, const nlohmann::json& v, std::string& why) {
        if (!v.is_object()) {
            why = "set wants {\"Class.field\": value}";
            return false;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            auto dot = key.find('.');
            if (dot == std::string::npos) {
                why = "set key must be Class.field: " + key;
                return false;
            }
            engine::Component* c = engine::World::Get().FindComponentByClass(key.substr(0, dot), true);
            if (!c) c = run.ReportedComponent(key.substr(0, dot));
            if (!c) {
                why = "no live component of class " + key.substr(0, dot);
                return false;
            }
            const engine::FieldInfo* f = c->GetClass().FindField(key.substr(dot + 1));
            if (!f) {
                why = "class " + key.substr(0, dot) + " has no field " + key.substr(dot + 1);
                return false;
            }
            if (!f->set(*c, it.value())) {
                why = "cannot write " + it.value().dump() + " to " + key;
                return false;
            }
            // Settled scenery is looked at again only when told.
            if (auto* col = dynamic_cast<engine::Collider*>(c)) col->Refresh();
        }
        return true;
    });

    RegisterStep("message", [](Run&, const nlohmann::json& v, std::string& why) {
        if (!v.is_object() || !v.contains("object") || !v.contains("name") || !v["object"].is_string() ||
            !v["name"].is_string()) {
            why = "message wants object and name";
            return false;
        }
        std::string objectName = v["object"].get<std::string>();
        engine::GameObject* go = engine::GameObject::Find(objectName);
        if (!go) {
            why = "no active object named " + objectName;
            return false;
        }
        engine::Arg arg;
        if (!toArg(v.value("arg", nlohmann::json()), arg, why)) return false;
        // The game ignores a message nobody answers; a scenario naming one has a typo in it.
        const std::string name = v["name"].get<std::string>();
        if (!answers(*go, name)) {
            why = "no component on " + objectName + " answers the message " + name;
            return false;
        }
        go->SendMessage(name, arg);
        return true;
    });

    RegisterStep("touch", [](Run& run, const nlohmann::json& v, std::string& why) {
        static const std::map<std::string, engine::TouchPhase> phases = {
            {"began", engine::TouchPhase::Began},
            {"moved", engine::TouchPhase::Moved},
            {"stationary", engine::TouchPhase::Stationary},
            {"ended", engine::TouchPhase::Ended},
            {"canceled", engine::TouchPhase::Canceled}};
        auto number = [&](const char* key) { return !v.contains(key) || v[key].is_number(); };
        if (!v.is_object() || !v.contains("phase") || !v["phase"].is_string() ||
            !phases.count(v["phase"].get<std::string>()) || !number("x") || !number("y") ||
            (v.contains("id") && !v["id"].is_number_integer())) {
            why = "touch wants id (a whole number), phase (began moved stationary ended), x, y (numbers)";
            return false;
        }
        if (v.contains("id") && !(v["id"].get<double>() >= 0 && v["id"].get<double>() <= 9)) {
            why = "touch id is a finger from 0 to 9";
            return false;
        }
        engine::Input::InjectTouch(v.value("id", 0), phases.at(v["phase"].get<std::string>()),
                                   {v.value("x", 0.0f), v.value("y", 0.0f)});
        SettleInput(run);
        return true;
    });

    // "Escape" taps the key; {"name": "H", "hold": 1.5} holds it for that long, and
    // {"name": "H", "down": true} / {"name": "H", "down": false} press it and let it go.
    RegisterStep("key", [](Run& run, const nlohmann::json& v, std::string& why) {
        const nlohmann::json name = v.is_object() ? v.value("name", nlohmann::json()) : v;
        if (!name.is_string() || name.get<std::string>().empty()) {
            why = "key wants a key name, or {\"name\": K, \"hold\": s} or {\"name\": K, \"down\": b}";
            return false;
        }
        const std::string key = name.get<std::string>();
        if (!v.is_object() || (!v.contains("hold") && !v.contains("down"))) {
            engine::Input::InjectKeyTap(key);
            SettleInput(run);
            return true;
        }
        if (v.contains("down")) {
            if (!v["down"].is_boolean()) {
                why = "key \"down\" is true or false";
                return false;
            }
            engine::Input::InjectKey(key, v["down"].get<bool>());
            SettleInput(run);
            return true;
        }
        double hold = 0;
        if (!ReadSeconds(v["hold"], hold, why, "key \"hold\"")) return false;
        engine::Input::InjectKey(key, true);
        SettleInput(run);
        run.Frames(FramesFor(run, hold));
        if (run.quit) return true;
        engine::Input::InjectKey(key, false);
        SettleInput(run);
        return true;
    });

    // A game controller: {"axis": NAME, "value": v} (kept until changed) or {"button": NAME}
    // (pressed this frame) with "hold": s (held that long) or "down": b (pressed or let go).
    RegisterStep("pad", [](Run& run, const nlohmann::json& v, std::string& why) {
        const char* usage =
            "pad wants {\"axis\": NAME, \"value\": v} or {\"button\": NAME} with \"hold\": s or \"down\": b (SDL's "
            "game-controller names)";
        if (!v.is_object()) {
            why = usage;
            return false;
        }
        if (v.contains("axis")) {
            const nlohmann::json& axis = v["axis"];
            const nlohmann::json value = v.value("value", nlohmann::json());
            if (!axis.is_string() || !engine::Input::IsPadAxisName(axis.get<std::string>()) || !value.is_number()) {
                why = std::string(usage) + "; axes: leftx lefty rightx righty lefttrigger righttrigger";
                return false;
            }
            engine::Input::InjectPadAxis(axis.get<std::string>(), value.get<float>());
            SettleInput(run);
            return true;
        }
        const nlohmann::json button = v.value("button", nlohmann::json());
        if (!button.is_string() || !engine::Input::IsPadButtonName(button.get<std::string>())) {
            why = std::string(usage) +
                  "; buttons: a b x y back guide start leftstick rightstick leftshoulder rightshoulder dpup dpdown "
                  "dpleft dpright";
            return false;
        }
        const std::string name = button.get<std::string>();
        if (v.contains("down")) {
            if (!v["down"].is_boolean()) {
                why = "pad \"down\" is true or false";
                return false;
            }
            engine::Input::InjectPadButton(name, v["down"].get<bool>());
            SettleInput(run);
            return true;
        }
        double hold = 0;
        if (v.contains("hold")) {
            if (!v["hold"].is_number() || v["hold"].get<double>() < 0) {
                why = "pad \"hold\" wants seconds";
                return false;
            }
            hold = v["hold"].get<double>();
        }
        engine::Input::InjectPadButton(name, true);
        SettleInput(run);
        run.Frames(FramesFor(run, hold));
        if (run.quit) return true;
        engine::Input::InjectPadButton(name, false);
        SettleInput(run);
        return true;
    });

    RegisterStep("app", [](Run& run, const nlohmann::json& v, std::string& why) {
        std::string what = v.is_string() ? v.get<std::string>() : "";
        if (what == "pause") engine::World::Get().ApplicationPause(true);
        else if (what == "resume") engine::World::Get().ApplicationPause(false);
        else if (what == "quit") {
            engine::World::Get().ApplicationQuit();
            run.quit = true;
        } else {
            why = "app wants pause, resume or quit";
            return false;
        }
        if (!run.quit) run.Frame();
        return true;
    });

    RegisterStep("snapshot", [](Run& run, const nlohmann::json& v, std::string&) {
        nlohmann::json s;
        s["label"] = v.is_string() ? v.get<std::string>() : v.dump();
        s["t"] = run.now();
        s["scene"] = engine::SceneManager::GetActiveScene().name;
        s["timeScale"] = engine::Time::timeScale();
        s["fields"] = run.Fields();
        s["texts"] = run.Texts();
        s["store"] = engine::PlayerPrefs::Dump();
        run.snapshots.push_back(std::move(s));
        return true;
    });

    RegisterSection("opened", [] {
        nlohmann::json a = nlohmann::json::array();
        for (auto& [t, uri] : engine::Application::openedURLs()) a.push_back({{"t", t}, {"uri", uri}});
        return a;
    });
    RegisterNetSections();
    // Filled by the layers that own them; always present so readers can rely on the keys.
    for (const char* key : {"toasts", "native", "analytics", "ads", "requests"})
        if (!registry().sections.count(key)) RegisterSection(key, [] { return nlohmann::json::array(); });
}

}  // namespace app::scenario
