#include "game/level/outside/outside_calls.h"

#include "contract/ad_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/progression/bg_sound_manager.h"
#include "game/progression/loading_page.h"
#include "game/progression/screen_fade.h"

namespace game::outside {

namespace {

void Note(const std::string& call) { engine::Debug::Log("outside: " + call); }

// Calls one component's operation by name; other components on its object are not reached.
void Call(engine::Component* c, const std::string& op, const engine::Arg& arg = {}) {
    if (!c) return;
    if (const engine::OpInfo* info = c->GetClass().FindOp(op)) info->call(*c, arg);
}

void ToHub(const std::string& op) {
    Note(op);
    if (engine::GameObject* hub = engine::GameObject::Find("PluginManager")) hub->SendMessage(op);
}

BGSoundManager* SoundManager() { return BGSoundManager::instance.get(); }

engine::AudioSource* SoundSource(size_t index) {
    BGSoundManager* manager = SoundManager();
    return manager ? manager->Source(index) : nullptr;
}

}  // namespace

void RequestInterstitial() {
    Note("RequestInterstitial");
    contract::AdService::Get().Request(contract::AdFormat::Interstitial);
}
void RequestRewardedVideoAd() {
    Note("RequestRewardedVideoAd");
    contract::AdService::Get().Request(contract::AdFormat::Rewarded);
}
void ShowInterstialAd() {
    Note("ShowInterstialAd");
    contract::AdService::Get().ShowInterstitial(contract::AdMoment::Station);
}
void ShowLevelFailedInterstitialAd() {
    Note("ShowLevelFailedInterstitialAd");
    contract::AdService::Get().ShowInterstitial(contract::AdMoment::LevelFailed);
}
void CallHub(const std::string& op) { ToHub(op); }

void SendAnalytics(const std::string& eventName) {
    Note("SendAnalytics " + eventName);
    Call(engine::World::Get().FindComponentByClass("GameAnalytics_Handler_Halvex", false), "TrackCustomEvent", eventName);
}

void PlaySoundEffect(int index) {
    Note("PlaySoundEffect " + std::to_string(index));
    if (BGSoundManager* m = SoundManager()) m->PlaySound(index);
}

void StopEffectsSource() {
    Note("StopEffectsSource");
    if (engine::AudioSource* s = SoundSource(1)) s->Stop();
}

void StopMusic() {
    Note("StopMusic");
    if (engine::AudioSource* s = SoundSource(0)) s->Stop();
}

void PlayPlayAreaSound() {
    Note("PlayPlayAreaSound");
    if (BGSoundManager* m = SoundManager()) m->PlayAreaRRSound();
}

void StopPlayAreaSound() {
    Note("StopPlayAreaSound");
    if (BGSoundManager* m = SoundManager()) m->StopAreaRRSound();
}

void PlayDoorSound(bool open) {
    Note(open ? "PlayDoorSound open" : "PlayDoorSound close");
    if (BGSoundManager* m = SoundManager()) {
        if (open) m->PlayDoorOpenSound();
        else m->PlayDoorCloseSound();
    }
}

void FadeIn() {
    Note("FadeIn");
    if (screenfade* f = screenfade::instance.get()) f->FadeIn(1);
}

void SetLoadingTarget(const std::string& sceneName) {
    Note("SetLoadingTarget " + sceneName);
    loadingpage::LevelToGO = sceneName;
}

const std::string& LoadingTarget() { return loadingpage::LevelToGO; }

bool HasSoundManager() { return SoundManager() != nullptr; }

}  // namespace game::outside
