#include "content/screens/menu_scene.h"

#include "content/screens/daily_bonus_panel.h"
#include "content/screens/menu_widgets.h"
#include "content/screens/screen_art.h"
#include "content/sounds/sounds.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/settings.h"
#include "engine/render/components.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/pad_focus.h"
#include "engine/ui/rect_transform.h"
#include "game/localization/select_language_handler.h"
#include "game/progression/graphics_quality.h"
#include "game/progression/daily_bonus_script.h"
#include "game/progression/menu.h"
#include "game/progression/mute.h"

namespace content {

using engine::GameObject;
using glm::vec2;
using glm::vec4;
using namespace content::screens;

namespace {

engine::AudioSource* clickSource(GameObject* go, const std::string& clip) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->clip = Sounds::Get(clip);
    s->playOnAwake = false;
    return s;
}

// The sound switch: its face follows the switch's "mute" parameter.
void soundSwitch(GameObject* parent, GameObject* menuObj) {
    (void)menuObj;
    engine::Button* b = BadgeButton("taggleMute", parent, {0.5f, 0.5f}, {130, 110}, 96, art::SoundBadge(true));
    GameObject* go = b->gameObject();
    auto* anim = go->AddComponent<engine::Animator>();
    engine::Handle<engine::Image> face = go->GetComponent<engine::Image>();
    engine::Sprite on = art::SoundBadge(true), off = art::SoundBadge(false);
    anim->OnParameter("mute", [face, on, off](engine::Animator& a) {
        if (engine::Image* f = face.get()) f->sprite = a.GetBool("mute") ? off : on;
    });
    auto* mute = go->AddComponent<game::Mute>();
    mute->Switch = anim;
    b->onClick.AddCall(go, "taggleMute");
}

// A drop-down of the settings panel, right of its label at height `y`.
engine::Dropdown* settingsDropdown(GameObject* p, const std::string& name, float y, const std::vector<std::string>& options) {
    engine::Image* box = Panel(name + "Dropdown", p, {0.5f, 0.5f}, {130, y}, {260, 70}, vec4(0.92f, 0.94f, 1, 1), true);
    auto* dd = box->gameObject()->AddComponent<engine::Dropdown>();
    dd->targetGraphic = box;
    engine::Text* caption = Label(name + "Caption", box->gameObject(), {0.5f, 0.5f}, {-14, 0}, {210, 56}, 30, options.front(), "",
                                  kInk, true);
    dd->captionText = caption;
    dd->AddOptions(options);
    dd->itemHeight = 64;
    dd->itemFontSize = 28;
    dd->listColor = vec4(0.92f, 0.94f, 1, 1);
    dd->itemColor = vec4(0.92f, 0.94f, 1, 1);
    dd->selectedItemColor = vec4(1.0f, 0.85f, 0.4f, 1);
    dd->itemTextColor = kInk;
    Picture("Arrow", box->gameObject(), {1, 0.5f}, {-26, 0}, {24, 24}, art::PlayArrow(), kInk)->transform()->SetLocalEulerAngles({0, 0, -90});
    return dd;
}

GameObject* settingsPanel(GameObject* canvas, GameObject* menu) {
    GameObject* page = Fill("SettingsPanel", canvas);
    Dim(page, 0.55f);
    engine::Image* panel = Panel("SettingsBox", page, {0.5f, 0.5f}, {0, 0}, {720, 600}, kPanelBlue, true);
    GameObject* p = panel->gameObject();
    Label("SettingsTitle", p, {0.5f, 1}, {0, -55}, {500, 70}, 50, "SETTINGS", "SettingsTitle", kGold, true);
    Label("SoundLabel", p, {0.5f, 0.5f}, {-160, 110}, {300, 60}, 34, "Sound", "SettingsSound", vec4(1), true);
    soundSwitch(p, menu);
    Label("LanguageLabel", p, {0.5f, 0.5f}, {-160, 0}, {300, 60}, 34, "Language", "SettingsLanguage", vec4(1), true);
    Label("GraphicsLabel", p, {0.5f, 0.5f}, {-160, -110}, {300, 60}, 34, "Graphics", "SettingsGraphics", vec4(1), true);

    // The lower drop-down first: the language list opens over it, so it must come later.
    engine::Dropdown* quality = settingsDropdown(p, "Graphics", -110, {"LOW", "MEDIUM", "HIGH"});
    auto* choose = quality->gameObject()->AddComponent<game::GraphicsQuality>();
    choose->dropDownListQuality = quality;
    quality->onValueChanged.AddCall(quality->gameObject(), "SelectQuality");

    engine::Dropdown* dd = settingsDropdown(p, "Language", 0, {"ENGLISH", "HINDI", "SPANISH", "FRENCH"});
    auto* select = dd->gameObject()->AddComponent<game::SelectLanguageHandler>();
    select->dropDownListMultiLanguage = dd;
    dd->onValueChanged.AddCall(dd->gameObject(), "SelectLanguage");

    TextButton("CloseSettings", p, {0.5f, 0}, {0, 70}, {260, 76}, "BACK", "SettingsBack", kBlue)->onClick.AddCall(menu, "ShowSettings", false);
    page->SetActive(false);
    return page;
}

GameObject* exitPage(GameObject* canvas, GameObject* menu) {
    GameObject* page = Fill("ExitPage", canvas);
    Dim(page, 0.6f);
    engine::Image* panel = Panel("ExitBox", page, {0.5f, 0.5f}, {0, 0}, {640, 380}, kPanelBlue, true);
    GameObject* p = panel->gameObject();
    Label("ExitTitle", p, {0.5f, 1}, {0, -60}, {520, 70}, 48, "EXIT GAME?", "ExitTitle", kGold, true);
    Label("ExitBody", p, {0.5f, 0.5f}, {0, 20}, {560, 60}, 30, "Do you really want to quit?", "ExitBody");
    // No on the left, Yes on the right: the order of the platform's own questions.
    engine::Button* no = TextButton("closeExit", p, {0.5f, 0}, {-140, 75}, {230, 80}, "NO", "ExitNo", kGreen);
    no->onClick.AddCall(menu, "closeExit");
    engine::PadFocus::PreferOnOpen(no->gameObject());
    TextButton("Quit", p, {0.5f, 0}, {140, 75}, {230, 80}, "YES", "ExitYes", kRed)->onClick.AddCall(menu, "Quit");
    page->transform()->SetLocalScale(glm::vec3(0));
    return page;
}

}  // namespace

void BuildMenuScene() {
    AddRunServices();
    AddLanguageHandler();

    GameObject* camObj = GameObject::Create("TitleCam");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.05f, 0.07f, 0.12f, 1};

    GameObject* menuObj = GameObject::Create("Menu");
    auto* menu = menuObj->AddComponent<game::Menu>();
    menu->clickz = clickSource(menuObj, "button_click");
    menu->PlayBtnSound = clickSource(menuObj, "horn");
    menu->TitleCam = camObj;

    GameObject* canvas = ScreenCanvas("MenuCanvas");
    engine::Image* back = Fill("Backdrop", canvas)->AddComponent<engine::Image>();
    back->sprite = art::MenuBackdrop();
    back->raycastTarget = false;

    // Title, shown (and scaled in) a moment after the menu opens.
    GameObject* titleSetup = Rect("TitleSetup", canvas, {0.5f, 1}, {0, -170}, {900, 220});
    engine::Image* plate = Panel("Title", titleSetup, {0.5f, 0.5f}, {0, 0}, {760, 180}, vec4(0.05f, 0.08f, 0.16f, 0.8f));
    // The title's line (taller in Devanagari) and the tagline's stay apart.
    Label("TitleText", plate->gameObject(), {0.5f, 0.5f}, {0, 22}, {720, 110}, 84, "RAIL RUN", "MenuTitle", kGold, true);
    Label("TitleTagline", plate->gameObject(), {0.5f, 0.5f}, {0, -58}, {700, 40}, 28, "Drive the line. Stop at every station.",
          "MenuTagline", vec4(0.9f, 0.93f, 1, 1));
    titleSetup->SetActive(false);
    menu->TitleSetup = titleSetup;
    menu->Title = plate->gameObject();

    GameObject* buttons = Fill("AllButns", canvas);
    engine::Button* play = TextButton("Play", buttons, {0.5f, 0.5f}, {0, -80}, {380, 120}, "PLAY", "MenuPlay", kGreen, 60);
    play->onClick.AddCall(menuObj, "Play");
    engine::PadFocus::PreferOnOpen(play->gameObject());
    menu->MenuButtons.emplace_back(play->gameObject());
    CoinBalance(buttons);

    struct Mini {
        const char* name;
        engine::Sprite face;
        const char* caption;
        const char* key;
        const char* op;
    };
    const Mini minis[] = {{"Settings", art::GearBadge(), "Settings", "MenuSettings", "ShowSettings"},
                          {"Achievment", art::TrophyBadge(), "Achievements", "MenuAchievements", "Achievment"},
                          {"LeaderBoard", art::ListBadge(), "Leaderboard", "MenuLeaderboard", "LeaderBoard"},
                          {"mGames", art::GamesBadge(), "More Games", "MenuMoreGames", "mGames"}};
    for (int i = 0; i < 4; ++i) {
        engine::Button* b = BadgeButton(minis[i].name, buttons, {0, 0}, {100 + i * 175.0f, 110}, 100, minis[i].face,
                                        minis[i].caption, minis[i].key);
        if (std::string(minis[i].op) == "ShowSettings") b->onClick.AddCall(menuObj, "ShowSettings", true);
        else b->onClick.AddCall(menuObj, minis[i].op);
        menu->miniButtons.emplace_back(b->gameObject());
    }
    // The back key opens the exit page; this says so for a mouse.
    engine::Button* exitButton = BadgeButton("showExit", buttons, {1, 0}, {-90, 110}, 100, art::CloseBadge(), "Exit", "MenuExit");
    exitButton->onClick.AddCall(menuObj, "showExit");
    menu->AllButns = buttons;

    menu->SettingsPanel = settingsPanel(canvas, menuObj);
    menu->ExitPage = exitPage(canvas, menuObj);

    auto* bonus = menuObj->AddComponent<game::DailyBonusScript>();
    bonus->clickz = menu->clickz;
    bonus->MenuObj = buttons;
    menu->DailyBonusPage = BuildDailyBonusPanel(canvas, *bonus, menuObj);

    // Reviews and screenshots can open the menu on its settings panel.
    const std::string panel = engine::Settings::GetString("menu.openPanel");
    if (panel == "settings") {
        menu->SettingsPanel->SetActive(true);
        buttons->SetActive(false);
    } else if (panel == "exit") {
        menu->ExitPage->transform()->SetLocalScale(glm::vec3(1));
        buttons->SetActive(false);
    }
}

}  // namespace content
