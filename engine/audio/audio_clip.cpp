#include "engine/audio/audio_clip.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& registry() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    return clips;
}
}  // namespace

const FieldCodec& FieldTraits<std::shared_ptr<AudioClip>>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) {
            const auto& c = *static_cast<const std::shared_ptr<AudioClip>*>(value);
            if (!c) out = nullptr;
            else out = c->name();
        },
        [](void* value, const nlohmann::json& j) {
            auto& out = *static_cast<std::shared_ptr<AudioClip>*>(value);
            if (j.is_null()) {
                out = nullptr;
                return true;
            }
            if (!j.is_string()) return false;
            auto found = AudioClip::Find(j.get<std::string>());
            if (!found) return false;
            out = std::move(found);
            return true;
        }};
    return codec;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved) {
    if (channels != 1 && channels != 2) {
        Debug::LogError("AudioClip " + name + ": " + std::to_string(channels) +
                        " channels; only mono and stereo are supported");
        return nullptr;
    }
    if (frequency <= 0) {
        Debug::LogError("AudioClip " + name + ": sample rate must be positive");
        return nullptr;
    }
    if (interleaved.size() % size_t(channels) != 0) {
        Debug::LogError("AudioClip " + name + ": sample count is not a whole number of frames");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(interleaved));
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int channels, int frequency, int frames,
                                                     std::function<std::vector<float>()> make) {
    if (frames < 0 || !make) {
        Debug::LogError("AudioClip " + name + ": a deferred clip needs a frame count and a maker");
        return nullptr;
    }
    auto clip = Create(std::move(name), channels, frequency, {});
    if (!clip) return nullptr;
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    clip->made_ = false;
    return clip;
}

const std::vector<float>& AudioClip::data() const {
    std::call_once(madeOnce_, [this] {
        if (!make_) return;
        data_ = make_();
        make_ = nullptr;
        const size_t want = size_t(frames_) * size_t(channels_);
        if (data_.size() != want) {
            Debug::LogError("AudioClip " + name_ + ": made " + std::to_string(data_.size()) + " samples, not " +
                            std::to_string(want));
            data_.resize(want, 0.0f);
        }
        made_ = true;
    });
    return data_;
}

void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    std::string key = clip->name();
    registry()[std::move(key)] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

}  // namespace engine
