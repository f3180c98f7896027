#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "audio_test_support.h"
#include "engine/core/class_info.h"

namespace {
using namespace engine;
using audio_test::AudioTest;
using audio_test::TestClip;

TEST_F(AudioTest, PlaybackRunsOnRealTimeScaledByPitch) {
    struct Case {
        const char* what;
        float pitch;
        float timeScale;
        bool loop;
        double run;  // real seconds of frames
        bool playing;
        float time;  // seconds into the one-second clip
    };
    const Case cases[] = {
        {"halfway", 1, 1, false, 0.5, true, 0.5f},
        {"played through", 1, 1, false, 1.0, false, 0.0f},
        {"one frame before the end", 1, 1, false, 1.0 - audio_test::kStep, true, float(1.0 - audio_test::kStep)},
        {"double speed, halfway in a quarter second", 2, 1, false, 0.25, true, 0.5f},
        {"double speed ends in half a second", 2, 1, false, 0.5, false, 0.0f},
        {"half speed", 0.5f, 1, false, 1.5, true, 0.75f},
        {"pitch 0 holds still", 0, 1, false, 1.5, true, 0.0f},
        {"pitch above the limit plays at the limit", 8, 1, false, 0.25, true, 0.75f},
        {"game paused: sound still ends", 1, 0, false, 1.0, false, 0.0f},
        {"game slowed: sound keeps its pace", 1, 0.25f, false, 0.75, true, 0.75f},
        {"loop wraps", 1, 1, true, 2.25, true, 0.25f},
        {"loop at double speed", 2, 1, true, 1.25, true, 0.5f},
    };
    auto clip = TestClip("second", 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = MakeSource("Source", clip);
        s->pitch = c.pitch;
        s->loop = c.loop;
        Time::SetTimeScale(c.timeScale);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        Run(c.run);
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-4f);
        EXPECT_EQ(VoicesOf(s).size(), c.playing ? 1u : 0u);
        World::Get().Reset();
    }
}

// Plays its source from Update on the first frame, as game code does.
class PlaysInUpdate : public MonoBehaviour {
    RR_COMPONENT(PlaysInUpdate, MonoBehaviour)
public:
    void Update() override {
        if (!done) GetComponent<AudioSource>()->Play();
        done = true;
    }
    bool done = false;
};
RR_REGISTER(PlaysInUpdate) {}

TEST_F(AudioTest, AClipStartedDuringAFrameCountsFromTheNextFrame) {
    AudioSource* s = MakeSource("Source", TestClip("second", 1.0));
    s->gameObject()->AddComponent<PlaysInUpdate>();
    Run(audio_test::kStep);  // Play happens here; none of this frame's time has been heard
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Run(1.0 - audio_test::kStep);
    EXPECT_TRUE(s->isPlaying());
    Run(audio_test::kStep);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, TransportControls) {
    AudioSource* s = MakeSource("Source", TestClip("second", 1.0));
    s->Play();
    Run(0.25);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Run(0.5);
    EXPECT_FLOAT_EQ(s->time(), 0.25f) << "a paused clip does not advance";
    ASSERT_EQ(VoicesOf(s).size(), 1u);
    EXPECT_TRUE(VoicesOf(s)[0].paused);

    s->UnPause();
    Run(0.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);

    s->Pause();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f) << "Play on a paused source resumes it";

    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f) << "Play on a playing source starts it again";
    EXPECT_EQ(VoicesOf(s).size(), 1u);

    s->SetTime(0.75f);
    Run(0.125);
    EXPECT_FLOAT_EQ(s->time(), 0.875f);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(VoicesOf(s).empty());

    s->SetTime(0.5f);
    s->Play();
    Run(0.25);
    EXPECT_FLOAT_EQ(s->time(), 0.75f) << "SetTime before Play sets where it starts";
}

TEST_F(AudioTest, WhatDoesNotPlay) {
    struct Case {
        const char* what;
        std::function<void(AudioSource*)> prepare;
        bool oneShotPlays;  // a one-shot brings its own clip
    };
    const Case cases[] = {
        {"no clip", [](AudioSource* s) { s->clip = nullptr; }, true},
        {"empty clip", [](AudioSource* s) { s->clip = AudioClip::Create("empty", 1, 1024, {}); }, true},
        {"component disabled", [](AudioSource* s) { s->SetEnabled(false); }, false},
        {"object inactive", [](AudioSource* s) { s->gameObject()->SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = MakeSource("Source", TestClip("second", 1.0));
        c.prepare(s);
        s->Play();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(Audio::Voices().empty());
        s->PlayOneShot(TestClip("shot", 0.5));
        EXPECT_EQ(s->isPlaying(), c.oneShotPlays);
        s->PlayOneShot(AudioClip::Create("empty", 1, 1024, {}));
        EXPECT_EQ(Audio::Voices().size(), c.oneShotPlays ? 1u : 0u);
        World::Get().Reset();
    }
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndEachOther) {
    AudioSource* s = MakeSource("Source", TestClip("loop", 1.0));
    s->loop = true;
    s->volume = 0.5f;
    s->Play();
    Run(0.25);
    s->PlayOneShot(TestClip("short", 0.25), 0.5f);
    s->PlayOneShot(TestClip("long", 0.5));
    EXPECT_FLOAT_EQ(s->time(), 0.25f) << "a one-shot leaves the clip where it is";

    auto voices = VoicesOf(s);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.25f) << "volume × volumeScale";
    EXPECT_FLOAT_EQ(voices[2].gain, 0.5f);
    EXPECT_FALSE(voices[1].loop) << "one-shots never loop, whatever the source says";

    Run(0.25);
    EXPECT_EQ(VoicesOf(s).size(), 2u) << "the short one-shot has ended";
    Run(0.25);
    EXPECT_EQ(VoicesOf(s).size(), 1u);

    s->PlayOneShot(TestClip("short", 0.25));
    s->Stop();
    EXPECT_TRUE(VoicesOf(s).empty()) << "Stop ends the one-shots too";
}

TEST_F(AudioTest, AOneShotAloneCountsAsPlaying) {
    AudioSource* s = MakeSource("Source", nullptr);
    s->PlayOneShot(TestClip("shot", 0.5));
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    Run(0.5);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SwitchingTheSourceOffStopsItsSound) {
    struct Case {
        const char* what;
        std::function<void(AudioSource*, GameObject* parent)> switchOff;
        std::function<void(AudioSource*, GameObject* parent)> switchOn;  // null: it is gone
    };
    const Case cases[] = {
        {"component disabled", [](AudioSource* s, GameObject*) { s->SetEnabled(false); },
         [](AudioSource* s, GameObject*) { s->SetEnabled(true); }},
        {"object deactivated", [](AudioSource* s, GameObject*) { s->gameObject()->SetActive(false); },
         [](AudioSource* s, GameObject*) { s->gameObject()->SetActive(true); }},
        {"parent deactivated", [](AudioSource*, GameObject* p) { p->SetActive(false); },
         [](AudioSource*, GameObject* p) { p->SetActive(true); }},
        {"component destroyed", [](AudioSource* s, GameObject*) { Destroy(s); }, nullptr},
        {"object destroyed", [](AudioSource* s, GameObject*) { Destroy(s->gameObject()); }, nullptr},
        {"parent destroyed", [](AudioSource*, GameObject* p) { Destroy(p); }, nullptr},
    };
    for (const bool playOnAwake : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (playOnAwake ? ", plays on awake" : ""));
            GameObject* parent = GameObject::Create("Parent");
            GameObject* go = GameObject::Create("Source", parent->transform());
            auto* s = go->AddComponent<AudioSource>();
            s->playOnAwake = playOnAwake;
            s->clip = TestClip("loop", 1.0);
            s->loop = true;
            s->Play();
            s->PlayOneShot(TestClip("shot", 0.5));
            Run(0.25);
            Handle<AudioSource> h(s);

            c.switchOff(s, parent);
            if (c.switchOn) {
                EXPECT_FALSE(s->isPlaying()) << "at once, not at the next update";
            }
            Run(audio_test::kStep);
            EXPECT_TRUE(Audio::Voices().empty());
            if (c.switchOn) {
                ASSERT_TRUE(h);
                EXPECT_FALSE(h->isPlaying());
                c.switchOn(s, parent);
                EXPECT_EQ(h->isPlaying(), playOnAwake);
                if (playOnAwake) {
                    EXPECT_FLOAT_EQ(h->time(), 0.0f) << "it plays from the start";
                }
            } else {
                EXPECT_FALSE(h);
            }
            World::Get().Reset();
        }
    }
}

TEST_F(AudioTest, PlayOnAwakeStartsSourcesOfAScene) {
    World::Get().BeginSceneBuild(7);
    GameObject* go = GameObject::Create("Ambience");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = TestClip("loop", 1.0);
    s->loop = true;
    EXPECT_FALSE(s->isPlaying()) << "nothing plays before the scene wakes";
    World::Get().EndSceneBuild();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, CopiesTakeTheSettingsNotTheSound) {
    for (const bool playOnAwake : {false, true}) {
        SCOPED_TRACE(playOnAwake ? "plays on awake" : "does not play on awake");
        AudioSource* original = MakeSource("Original", TestClip("second", 1.0));
        original->playOnAwake = playOnAwake;
        original->volume = 0.3f;
        original->Play();
        Run(0.5);

        GameObject* copyObject = Instantiate(original->gameObject());
        auto* copy = copyObject->GetComponent<AudioSource>();
        EXPECT_FLOAT_EQ(copy->volume, 0.3f);
        EXPECT_EQ(copy->isPlaying(), playOnAwake);
        EXPECT_FLOAT_EQ(copy->time(), 0.0f);

        copy->Stop();
        EXPECT_TRUE(original->isPlaying()) << "stopping the copy leaves the original alone";
        EXPECT_FLOAT_EQ(original->time(), 0.5f);
        World::Get().Reset();
    }
}

TEST_F(AudioTest, PlayClipAtPointRemovesItsObjectWhenDone) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        Time::SetTimeScale(timeScale);
        AudioSource::PlayClipAtPoint(TestClip("bang", 0.5), {3, 0, 4}, 0.8f);
        GameObject* temp = GameObject::Find(AudioSource::kTemporaryObjectName);
        ASSERT_NE(temp, nullptr);
        Handle<GameObject> h(temp);
        EXPECT_EQ(temp->transform()->position(), glm::vec3(3, 0, 4));
        auto* s = temp->GetComponent<AudioSource>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
        EXPECT_FLOAT_EQ(s->volume, 0.8f);

        Run(0.5 - audio_test::kStep);
        EXPECT_TRUE(h) << "still playing";
        Run(audio_test::kStep);
        EXPECT_FALSE(h) << "removed in the frame the clip ended";
        EXPECT_TRUE(Audio::Voices().empty());
        World::Get().Reset();
    }
    AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
    EXPECT_EQ(GameObject::Find(AudioSource::kTemporaryObjectName), nullptr);
}

TEST_F(AudioTest, EffectiveGain) {
    struct Case {
        const char* what;
        float volume;
        bool mute;
        float blend;
        glm::vec3 sourceAt;
        glm::vec3 listenerAt;
        float master;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"flat", 0.5f, false, 0, {0, 0, 40}, {0, 0, 0}, 1, 0.5f},
        {"flat ignores distance", 1, false, 0, {0, 0, 400}, {0, 0, 0}, 1, 1.0f},
        {"muted", 1, true, 0, {0, 0, 0}, {0, 0, 0}, 1, 0.0f},
        {"3D within min distance", 1, false, 1, {0, 0, 0.5f}, {0, 0, 0}, 1, 1.0f},
        {"3D at four times min distance", 1, false, 1, {0, 4, 0}, {0, 0, 0}, 1, 0.25f},
        {"3D measured from the listener", 1, false, 1, {0, 0, 14}, {0, 0, 10}, 1, 0.25f},
        {"3D held past max distance", 1, false, 1, {0, 0, 5000}, {0, 0, 0}, 1, 1.0f / 500},
        {"half 3D", 1, false, 0.5f, {4, 0, 0}, {0, 0, 0}, 1, 0.625f},
        {"listener volume", 0.5f, false, 0, {0, 0, 0}, {0, 0, 0}, 0.5f, 0.25f},
        {"listener volume 0", 1, false, 1, {0, 0, 0}, {0, 0, 0}, 0, 0.0f},
        {"volume above 1", 4, false, 0, {0, 0, 0}, {0, 0, 0}, 1, 1.0f},
        {"volume not a number", nan, false, 0, {0, 0, 0}, {0, 0, 0}, 1, 0.0f},
    };
    auto clip = TestClip("loop", 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ear = GameObject::Create("Ear");
        ear->transform()->SetPosition(c.listenerAt);
        ear->AddComponent<AudioListener>();
        AudioSource* s = MakeSource("Source", clip, c.sourceAt);
        s->volume = c.volume;
        s->mute = c.mute;
        s->spatialBlend = c.blend;
        s->loop = true;
        AudioListener::volume = c.master;
        EXPECT_NEAR(s->EffectiveGain(), c.expected, 1e-6f);
        s->Play();
        Run(audio_test::kStep);
        ASSERT_EQ(VoicesOf(s).size(), 1u);
        EXPECT_NEAR(VoicesOf(s)[0].gain, c.expected, 1e-6f) << "what the backend was handed";
        World::Get().Reset();
    }
}

TEST_F(AudioTest, ListenerVolumeZeroSilencesEverythingAtOnce) {
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    AudioSource* music = MakeSource("Music", TestClip("loop", 2.0));
    music->loop = true;
    music->Play();
    AudioSource* engineSound = MakeSource("Engine", TestClip("loop", 2.0), {0, 0, 3});
    engineSound->spatialBlend = 1;
    engineSound->loop = true;
    engineSound->Play();
    engineSound->PlayOneShot(TestClip("horn", 1.0), 0.7f);
    AudioSource::PlayClipAtPoint(TestClip("bang", 1.0), {2, 0, 0});
    Run(0.25);
    ASSERT_EQ(Audio::Voices().size(), 4u);
    for (auto& v : Audio::Voices()) EXPECT_GT(v.gain, 0.0f) << v.clip;

    AudioListener::volume = 0;
    Run(audio_test::kStep);
    music->PlayOneShot(TestClip("click", 0.5));
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.0f);
    ASSERT_EQ(Audio::Voices().size(), 5u);
    for (auto& v : Audio::Voices()) EXPECT_EQ(v.gain, 0.0f) << v.clip;
    EXPECT_TRUE(music->isPlaying()) << "silenced, not stopped";

    AudioListener::volume = 1;
    Run(audio_test::kStep);
    for (auto& v : Audio::Voices()) EXPECT_GT(v.gain, 0.0f) << v.clip;
}

TEST_F(AudioTest, SoundComesFromTheSourceAsTheListenerFacesIt) {
    struct Case {
        const char* what;
        glm::vec3 listenerEuler;
        glm::vec3 sourceAt;
        float blend;
        glm::vec3 direction;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"flat sounds come from straight ahead", {0, 0, 0}, {5, 0, 0}, 0, {0, 0, 1}},
        {"to the right", {0, 0, 0}, {5, 0, 0}, 1, {1, 0, 0}},
        {"behind", {0, 0, 0}, {0, 0, -5}, 1, {0, 0, -1}},
        {"the listener turned to face it", {0, 90, 0}, {5, 0, 0}, 1, {0, 0, 1}},
        {"the listener turned away", {0, -90, 0}, {5, 0, 0}, 1, {0, 0, -1}},
        {"half 3D pans halfway", {0, 0, 0}, {5, 0, 0}, 0.5f, {h, 0, h}},
        {"at the listener", {0, 0, 0}, {0, 0, 0}, 1, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ear = GameObject::Create("Ear");
        ear->transform()->SetEulerAngles(c.listenerEuler);
        ear->AddComponent<AudioListener>();
        AudioSource* s = MakeSource("Source", TestClip("loop", 1.0), c.sourceAt);
        s->spatialBlend = c.blend;
        const glm::vec3 d = s->ListenerDirection();
        EXPECT_NEAR(d.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(d.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-5f);
        World::Get().Reset();
    }
}

TEST_F(AudioTest, TheEarlierEnabledListenerHears) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({0, 0, 10});
    a->AddComponent<AudioListener>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<AudioListener>();
    AudioSource* s = MakeSource("Source", TestClip("loop", 1.0), {0, 0, 12});
    s->spatialBlend = 1;
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 0.5f);
    a->SetActive(false);
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 1.0f / 12);
    Destroy(b);
    Run(audio_test::kStep);
    EXPECT_EQ(AudioListener::current(), nullptr);
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 1.0f / 12) << "no listener: the ear is at the origin";
}

TEST_F(AudioTest, ClipFieldsReadAndWriteByRegisteredName) {
    auto horn = TestClip("test_horn", 0.5);
    AudioClip::Register(horn);
    AudioSource* s = MakeSource("Source", nullptr);
    const FieldInfo* field = AudioSource::StaticClass().FindField("clip");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->get(*s).is_null());
    EXPECT_TRUE(field->set(*s, "test_horn"));
    EXPECT_EQ(s->clip, horn);
    EXPECT_EQ(field->get(*s), "test_horn");
    EXPECT_FALSE(field->set(*s, "no_such_clip"));
    EXPECT_EQ(s->clip, horn) << "a failed write leaves the field alone";
    EXPECT_TRUE(field->set(*s, nullptr));
    EXPECT_EQ(s->clip, nullptr);

    s->clip = horn;
    const ClassInfo& cls = AudioSource::StaticClass();
    ASSERT_NE(cls.FindOp("Play"), nullptr);
    cls.FindOp("Play")->call(*s, {});
    EXPECT_EQ(cls.FindField("isPlaying")->get(*s), true);
}

TEST_F(AudioTest, ClipLayout) {
    struct Case {
        const char* what;
        int channels;
        int frequency;
        size_t values;
        bool valid;
        int samples;
        float length;
    };
    const Case cases[] = {
        {"mono", 1, 22050, 11025, true, 11025, 0.5f},
        {"stereo counts frames", 2, 1000, 4000, true, 2000, 2.0f},
        {"empty", 1, 8000, 0, true, 0, 0.0f},
        {"no channels", 0, 1000, 10, false, 0, 0},
        {"three channels", 3, 1000, 30, false, 0, 0},
        {"no sample rate", 1, 0, 10, false, 0, 0},
        {"half a stereo frame", 2, 1000, 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        auto clip = AudioClip::Create("clip", c.channels, c.frequency, std::vector<float>(c.values, 0.1f));
        ASSERT_EQ(clip != nullptr, c.valid);
        EXPECT_EQ(errors.empty(), c.valid);
        if (!clip) continue;
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_FLOAT_EQ(clip->length(), c.length);
        EXPECT_EQ(clip->name(), "clip");
    }
}

TEST_F(AudioTest, ADeferredClipPlaysSilentlyUnmadeAndIsMadeToItsLengthWhenRead) {
    struct Case {
        const char* what;
        size_t made;  // samples the maker hands back
        bool error;
    };
    const Case cases[] = {
        {"as promised", 2048, false},
        {"too short: padded with silence", 1000, true},
        {"too long: cut", 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        int calls = 0;
        auto clip = AudioClip::CreateDeferred("later", 1, 1024, 2048, [&] {
            ++calls;
            return std::vector<float>(c.made, 0.5f);
        });
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), 2048);
        EXPECT_FLOAT_EQ(clip->length(), 2.0f);
        AudioSource* s = MakeSource("Source", clip);
        s->Play();
        Run(1.0);
        EXPECT_TRUE(s->isPlaying());
        Run(1.5);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(clip->made()) << "the silent backend never reads samples";
        EXPECT_EQ(calls, 0);
        ASSERT_EQ(clip->data().size(), size_t(2048));
        EXPECT_EQ(clip->data().size(), size_t(2048));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(clip->made());
        EXPECT_EQ(clip->data().front(), 0.5f);
        EXPECT_EQ(clip->data().back(), c.made >= 2048 ? 0.5f : 0.0f);
        EXPECT_EQ(!errors.empty(), c.error);
        World::Get().Reset();
        Audio::Install(true);
    }
}

TEST_F(AudioTest, SoundsPlayedBeforeInstallStillRunTheirClocks) {
    Audio::Shutdown();
    AudioSource* s = MakeSource("Source", TestClip("second", 1.0));
    s->Play();
    EXPECT_TRUE(Audio::installed());
    EXPECT_TRUE(Audio::usingNullBackend());
    Run(1.0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, InstallTwiceAddsOneUpdate) {
    AudioSource* s = MakeSource("Source", TestClip("second", 1.0));
    Audio::Install(true);
    s->Play();
    Run(0.25);
    EXPECT_FLOAT_EQ(s->time(), 0.25f) << "a second update per frame would run the clock twice";
}

}  // namespace
