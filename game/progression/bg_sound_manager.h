#pragma once
// Background music, effect clips and the station ambience for every scene. It survives scene
// loads; one found in a later scene removes its own object.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"

namespace game {

class BGSoundManager : public engine::MonoBehaviour {
    RR_COMPONENT(BGSoundManager, engine::MonoBehaviour)
public:
    static inline engine::Handle<BGSoundManager> instance;

    // Every source on the object, in order: 0 music, 1 effects, 2 station ambience.
    std::vector<engine::Handle<engine::AudioSource>> Sources;
    std::vector<std::shared_ptr<engine::AudioClip>> BGClip;
    // 0 horn, 1 brake, 2 crash.
    std::vector<std::shared_ptr<engine::AudioClip>> SoundClips;
    std::shared_ptr<engine::AudioClip> DoorOpen, DoorClose, PlayAreaRR;

    void PlaySound(int clip);
    void ChangeBGMusic(int music, bool loop);
    void PlayDoorOpenSound();
    void PlayDoorCloseSound();
    void PlayAreaRRSound();
    void StopAreaRRSound();

    // The source at that place, or null.
    engine::AudioSource* Source(size_t index) const;

    void Start() override;
};

}  // namespace game
