#include "game/progression/menu.h"

#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "game/level/outside/outside_calls.h"
#include "game/progression/bg_sound_manager.h"
#include "game/progression/progress_keys.h"
#include "game/progression/screen_fade.h"

namespace game {

RR_REGISTER(Menu) {
    r.Field("SettingsPanel", &Menu::SettingsPanel);
    r.Field("TitleSetup", &Menu::TitleSetup);
    r.Field("Title", &Menu::Title);
    r.Field("TitleCam", &Menu::TitleCam);
    r.Field("ExitPage", &Menu::ExitPage);
    r.Field("AllButns", &Menu::AllButns);
    r.Field("MenuButtons", &Menu::MenuButtons);
    r.Field("miniButtons", &Menu::miniButtons);
    r.Field("clickz", &Menu::clickz);
    r.Field("PlayBtnSound", &Menu::PlayBtnSound);
    r.Field("tweenDone", &Menu::tweenDone);
    r.Field("DailyBonusPage", &Menu::DailyBonusPage);
    r.Op("Play", &Menu::Play);
    r.Op("GotoNext", &Menu::GotoNext);
    r.Op("ShowSettings", &Menu::ShowSettings);
    r.Op("ShowMenu", &Menu::ShowMenu);
    r.Op("HideMenu", &Menu::HideMenu);
    r.Op("closeExit", &Menu::closeExit);
    r.Op("showExit", &Menu::showExit);
    r.Op("Quit", &Menu::Quit);
    r.Op("Achievment", &Menu::Achievment);
    r.Op("LeaderBoard", &Menu::LeaderBoard);
    r.Op("mGames", &Menu::mGames);
    r.Op("HandleauthenticationFailedEvent", &Menu::HandleauthenticationFailedEvent);
    r.Op("HandleauthenticationSucceededEvent", &Menu::HandleauthenticationSucceededEvent);
    r.Op("GPlusSignIn", &Menu::GPlusSignIn);
    r.Op("GPlusSignOut", &Menu::GPlusSignOut);
    r.Op("CheckGoogleSignin", &Menu::CheckGoogleSignin);
    r.Op("waitAndCheckImage", &Menu::waitAndCheckImage);
    r.Op("ShowTitle", &Menu::ShowTitle);
}

namespace {
void setActive(const engine::Handle<engine::GameObject>& h, bool on) {
    if (engine::GameObject* go = h.get()) go->SetActive(on);
}
}  // namespace

void Menu::Start() {
    // Music plays again when coming back from a screen that stopped it (train selection, a level).
    if (BGSoundManager* sound = BGSoundManager::instance.get()) {
        engine::AudioSource* music = sound->Source(0);
        if (music && !music->isPlaying()) {
            music->Play();
            if (engine::AudioSource* fx = sound->Source(1)) fx->Stop();
        }
    }
    if (!engine::PlayerPrefs::HasKey(keys::CheckGplusForFirst)) engine::PlayerPrefs::SetInt(keys::CheckGplusForFirst, 1);
    engine::Screen::SetSleepTimeout(-1);
    Invoke("ShowTitle", 0.1f);
    if (screenfade* f = screenfade::instance.get()) f->FadeIn(1);
}

void Menu::ShowTitle() {
    tweenDone = true;
    // An exit page opened before the title's moment keeps the page alone; closing it brings the title.
    if (exitShown()) return;
    setActive(TitleSetup, true);
    if (engine::GameObject* t = Title.get()) {
        engine::TweenOptions o;
        o.time = 1;
        engine::Tweens::ScaleFrom(t, glm::vec3(2.5f), o);
    }
}

void Menu::Update() {
    if (!engine::Input::GetKeyDownUnused("Escape")) return;
    if (engine::GameObject* page = DailyBonusPage.get(); page && page->activeInHierarchy()) return;
    if (engine::GameObject* s = SettingsPanel.get(); s && s->activeSelf()) {
        engine::Input::UseKeyDown("Escape");
        ShowSettings(false);
    } else if (exitShown()) {
        engine::Input::UseKeyDown("Escape");
        closeExit();
    } else if (!engine::World::Get().FindComponentByClass("HalvexLibHandler_Halvex", false)) {
        // The platform bridge answers an unanswered back key in every scene with its own exit
        // question or page; the menu's exit page is then reached through its Exit button only.
        engine::Input::UseKeyDown("Escape");
        showExit();
    }
}

void Menu::click() {
    if (engine::AudioSource* c = clickz.get()) c->Play();
}

bool Menu::exitShown() const {
    engine::GameObject* e = ExitPage.get();
    return e && e->activeInHierarchy() && e->transform()->localScale().x > 0;
}

void Menu::Play() {
    if (engine::AudioSource* s = PlayBtnSound.get()) s->Play();
    if (screenfade* f = screenfade::instance.get()) f->FadeIn(0);
    Invoke("GotoNext", 1);
    outside::SendAnalytics("Menu:Play");
}

void Menu::GotoNext() { engine::SceneManager::LoadScene("TrainSelection"); }

void Menu::ShowSettings(bool show) {
    click();
    setActive(SettingsPanel, show);
    setActive(TitleCam, !show);
    setActive(AllButns, !show);
    outside::SendAnalytics("Menu:Settings");
}

void Menu::ShowMenu() {
    click();
    setActive(TitleCam, true);
    setActive(AllButns, true);
}

void Menu::HideMenu() {
    setActive(TitleCam, false);
    setActive(AllButns, false);
}

void Menu::showExit() {
    click();
    HideMenu();
    setActive(TitleCam, true);
    // The page stands alone: the title (and its tagline, which fell between the page and the
    // title) comes back with the menu.
    setActive(TitleSetup, false);
    if (engine::GameObject* e = ExitPage.get()) {
        e->SetActive(true);
        e->transform()->SetLocalScale(glm::vec3(1));
    }
}

void Menu::closeExit() {
    click();
    engine::Debug::LogDebug("Closse");
    setActive(TitleCam, true);
    ShowMenu();
    if (tweenDone) setActive(TitleSetup, true);
    if (engine::GameObject* e = ExitPage.get()) e->transform()->SetLocalScale(glm::vec3(0));
}

void Menu::Quit() { engine::Application::Quit(); }

void Menu::Achievment() {
    click();
    outside::CallHub("ShowAcheivments");
}

void Menu::LeaderBoard() {
    click();
    outside::CallHub("ShowLeaderboard");
}

void Menu::mGames() {
    click();
    outside::CallHub("MoreGames");
    outside::SendAnalytics("Menu:MoreGames");
}

void Menu::HandleauthenticationFailedEvent(std::string obj) { engine::Debug::Log("Authentication failed :: " + obj); }
void Menu::HandleauthenticationSucceededEvent(std::string) {}
void Menu::GPlusSignIn() {}
void Menu::GPlusSignOut() { Invoke("waitAndCheckImage", 1); }
void Menu::CheckGoogleSignin() {}
void Menu::waitAndCheckImage() {}

}  // namespace game
