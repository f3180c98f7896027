#pragma once
// The game's sounds, synthesized once, when a backend first reads a clip's samples (no sound
// files ship with the game; a silent run makes none).
//
//   horn, brake, crash, door_open, door_close, button_click   one-shots
//   engine_idle, rolling, station_ambience, menu_music          loops (set AudioSource::loop)
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content {

class Sounds {
public:
    // The shared clip of that name, or null (and an error line) for a name there is none of.
    static std::shared_ptr<engine::AudioClip> Get(const std::string& name);
    static const std::vector<std::string>& Names();
    static bool IsLoop(const std::string& name);
    // Makes every clip (once; their samples wait for their first read) and registers it with engine::AudioClip::Register, so clip fields
    // in content and scenario files can name them. Get does this on its first call.
    static void Register();
};

}  // namespace content
