#include "game/progression/mute.h"

#include "engine/audio/audio_listener.h"
#include "engine/storage/player_prefs.h"
#include "game/progression/progress_keys.h"

namespace game {

RR_REGISTER(Mute) {
    r.Field("Switch", &Mute::Switch);
    r.Computed("mute", [](const Mute&) { return Mute::mute; });
    r.Computed("listenerVolume", [](const Mute&) { return engine::AudioListener::volume; });
    r.Op("taggleMute", &Mute::taggleMute);
}

void Mute::ApplyStored() {
    mute = engine::PlayerPrefs::GetInt(keys::Mute) == 1;
    engine::AudioListener::volume = mute ? 0.0f : 1.0f;
}

void Mute::Start() {
    if (engine::Animator* a = Switch.get()) a->SetBool("mute", mute);
}

void Mute::taggleMute() {
    mute = !mute;
    engine::PlayerPrefs::SetInt(keys::Mute, mute ? 1 : 0);
    engine::AudioListener::volume = mute ? 0.0f : 1.0f;
    if (engine::Animator* a = Switch.get()) a->SetBool("mute", mute);
}

}  // namespace game
