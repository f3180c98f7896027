#include "content/sounds/sounds.h"

#include <map>

#include "content/sounds/sound_recipes.h"
#include "engine/core/log.h"

namespace content {
namespace {

struct Recipe {
    const char* name;
    synth::Buffer (*make)();
    bool loop;
    double seconds;  // the recipe's length: the clip knows it before its samples are made
};

constexpr Recipe kRecipes[] = {
    {"horn", recipes::Horn, false, 1.5},
    {"brake", recipes::Brake, false, 1.8},
    {"crash", recipes::Crash, false, 1.6},
    {"door_open", recipes::DoorOpen, false, 1.2},
    {"door_close", recipes::DoorClose, false, 1.0},
    {"engine_idle", recipes::EngineIdle, true, 2.0},
    {"rolling", recipes::Rolling, true, 1.6},
    {"station_ambience", recipes::StationAmbience, true, 4.0},
    {"menu_music", recipes::MenuMusic, true, 8.0},
    {"button_click", recipes::ButtonClick, false, 0.06},
};

struct Library {
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    std::vector<std::string> names;
};

const Library& library() {
    static const Library lib = [] {
        Library l;
        for (const Recipe& r : kRecipes) {
            // Made when a backend first reads the samples: a silent run never synthesizes any.
            l.clips[r.name] = engine::AudioClip::CreateDeferred(r.name, 1, synth::kRate, synth::Samples(r.seconds), r.make);
            l.names.emplace_back(r.name);
        }
        for (auto& [name, clip] : l.clips) engine::AudioClip::Register(clip);
        return l;
    }();
    return lib;
}

}  // namespace

std::shared_ptr<engine::AudioClip> Sounds::Get(const std::string& name) {
    const Library& lib = library();
    auto it = lib.clips.find(name);
    if (it != lib.clips.end()) return it->second;
    engine::Debug::LogError("Sounds: there is no sound named " + name);
    return nullptr;
}

const std::vector<std::string>& Sounds::Names() { return library().names; }

bool Sounds::IsLoop(const std::string& name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return r.loop;
    return false;
}

void Sounds::Register() { library(); }

}  // namespace content
