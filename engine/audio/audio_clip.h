#pragma once
// Sound data: float PCM, mono or stereo, interleaved. A clip never changes once made, so one clip
// is shared by every source that plays it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"

namespace engine {

class AudioClip {
public:
    // Null (and an error line) when the layout is unusable: channels other than 1 or 2, a
    // frequency of 0 or less, or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved);
    // A clip of a known layout whose samples are made by `make` on the first read of data():
    // its length is right from the start, and a backend that never reads samples (the silent
    // one) never pays for them. Samples that come out longer or shorter than `frames` are cut
    // or padded with silence, with an error line.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int channels, int frequency, int frames,
                                                     std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return frames_; }  // frames, per channel
    float length() const { return float(double(samples()) / frequency_); }
    const std::vector<float>& data() const;
    // Whether the samples exist yet (a deferred clip's are made on the first read of data()).
    bool made() const { return made_; }

    // Clips findable by name, so content and scenario files can name the clip a source plays.
    // Registering a clip under a taken name replaces the earlier one.
    static void Register(std::shared_ptr<AudioClip> clip);
    static std::shared_ptr<AudioClip> Find(const std::string& name);

    AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
        : name_(std::move(name)),
          channels_(channels),
          frequency_(frequency),
          frames_(int(data.size()) / channels),
          data_(std::move(data)) {}

private:
    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    mutable std::vector<float> data_;
    // Set for a deferred clip until its samples are made; data() may be read from any thread.
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag madeOnce_;
    mutable std::atomic<bool> made_{true};
};

// A clip field reads as the clip's name and is written from the name of a registered clip.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
    static const FieldCodec& Codec();
};

}  // namespace engine
