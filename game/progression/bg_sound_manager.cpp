#include "game/progression/bg_sound_manager.h"
#include "engine/audio/audio_listener.h"
#include "game/progression/mute.h"

#include "engine/core/world.h"

namespace game {

RR_REGISTER(BGSoundManager) {
    r.Field("Sources", &BGSoundManager::Sources);
    r.Computed("listenerVolume", [](const BGSoundManager&) { return engine::AudioListener::volume; });
    r.Field("BGClip", &BGSoundManager::BGClip);
    r.Field("SoundClips", &BGSoundManager::SoundClips);
    r.Field("DoorOpen", &BGSoundManager::DoorOpen);
    r.Field("DoorClose", &BGSoundManager::DoorClose);
    r.Field("PlayAreaRR", &BGSoundManager::PlayAreaRR);
    r.Op("PlaySound", &BGSoundManager::PlaySound);
    r.Op("PlayDoorOpenSound", &BGSoundManager::PlayDoorOpenSound);
    r.Op("PlayDoorCloseSound", &BGSoundManager::PlayDoorCloseSound);
    r.Op("PlayAreaRRSound", &BGSoundManager::PlayAreaRRSound);
    r.Op("StopAreaRRSound", &BGSoundManager::StopAreaRRSound);
}

void BGSoundManager::Start() {
    engine::DontDestroyOnLoad(gameObject());
    if (instance.get() && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    // The first sound of the run is already as the player left the sound switch.
    Mute::ApplyStored();
    Sources.clear();
    for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>()) Sources.emplace_back(s);
    if (engine::AudioSource* music = Source(0)) music->Play();
}

engine::AudioSource* BGSoundManager::Source(size_t index) const {
    return index < Sources.size() ? Sources[index].get() : nullptr;
}

void BGSoundManager::PlaySound(int clip) {
    engine::AudioSource* s = Source(1);
    if (!s) return;
    s->Stop();
    // A clip the content does not have leaves the source silent.
    s->clip = clip >= 0 && size_t(clip) < SoundClips.size() ? SoundClips[size_t(clip)] : nullptr;
    s->Play();
}

void BGSoundManager::ChangeBGMusic(int music, bool loop) {
    engine::AudioSource* s = Source(0);
    if (!s) return;
    s->Stop();
    s->clip = music >= 0 && size_t(music) < BGClip.size() ? BGClip[size_t(music)] : nullptr;
    s->loop = loop;
}

void BGSoundManager::PlayDoorOpenSound() {
    if (engine::AudioSource* s = Source(1)) {
        s->clip = DoorOpen;
        s->Play();
    }
}

void BGSoundManager::PlayDoorCloseSound() {
    if (engine::AudioSource* s = Source(1)) {
        s->clip = DoorClose;
        s->Play();
    }
}

void BGSoundManager::PlayAreaRRSound() {
    if (engine::AudioSource* s = Source(2)) {
        s->clip = PlayAreaRR;
        s->loop = true;
        s->Play();
    }
}

void BGSoundManager::StopAreaRRSound() {
    if (engine::AudioSource* s = Source(2)) {
        s->Stop();
        s->clip = nullptr;
    }
}

}  // namespace game
