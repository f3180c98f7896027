#pragma once
// The main menu: title, Play, settings, the exit page on the back key, and the hub's buttons.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"

namespace game {

class Menu : public engine::MonoBehaviour {
    RR_COMPONENT(Menu, engine::MonoBehaviour)
public:
    engine::Handle<engine::GameObject> SettingsPanel, TitleSetup, Title, TitleCam, ExitPage, AllButns;
    std::vector<engine::Handle<engine::GameObject>> MenuButtons, miniButtons;
    engine::Handle<engine::AudioSource> clickz, PlayBtnSound;
    bool tweenDone = false;
    // The daily bonus page over the menu; while it shows, the back key leaves it alone (it
    // closes with its claim).
    engine::Handle<engine::GameObject> DailyBonusPage;

    void Play();
    void GotoNext();
    void ShowSettings(bool show);
    void ShowMenu();
    void HideMenu();
    void closeExit();
    void showExit();
    void Quit();
    void Achievment();
    void LeaderBoard();
    void mGames();
    void HandleauthenticationFailedEvent(std::string obj);
    void HandleauthenticationSucceededEvent(std::string obj);
    void GPlusSignIn();
    void GPlusSignOut();
    void CheckGoogleSignin();
    void waitAndCheckImage();
    void ShowTitle();

    void Start() override;
    void Update() override;

private:
    void click();
    bool exitShown() const;
};

}  // namespace game
