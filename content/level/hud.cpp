#include "content/level/hud.h"

#include <string>

#include "content/level/icons.h"
#include "content/level/panel_toggle.h"
#include "content/screens/menu_widgets.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/pad_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controls/accel_slider.h"
#include "game/level/controls/check_mouse_over_ui.h"
#include "game/level/controls/turn_slider.h"
#include "game/level/help/combo_help.h"
#include "game/level/help/help_pop.h"
#include "game/localization/ui_text_observer.h"

namespace content {

// Keeps the pause panel's offer to restart from a save point to runs that have passed one.
class SaveOfferButton : public engine::MonoBehaviour {
    RR_COMPONENT(SaveOfferButton, engine::MonoBehaviour)
public:
    void Update() override {
        auto* b = GetComponent<engine::Button>();
        game::EngineController* gm = game::EngineController::instance.get();
        if (b) b->interactable = gm && game::EngineController::instance.isLive() && gm->SavePoint.get();
    }
};

RR_REGISTER(SaveOfferButton) {}

namespace {

using engine::GameObject;
using screens::Follow;
using glm::vec2;
using glm::vec4;

const vec4 kPanel(0.05f, 0.07f, 0.10f, 0.72f);
const vec4 kWhite(1.0f);
const vec4 kAccent(0.98f, 0.78f, 0.18f, 1);

GameObject* rect(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size, vec2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

engine::Image* image(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size, vec4 color,
                     const engine::Sprite& sprite = {}, bool target = true) {
    auto* img = rect(name, parent, anchor, pos, size)->AddComponent<engine::Image>();
    img->color = color;
    img->sprite = sprite;
    img->raycastTarget = target;
    return img;
}

engine::Text* text(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size, int fontSize,
                   const std::string& value, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                   vec4 color = kWhite, bool bold = false) {
    auto* t = rect(name, parent, anchor, pos, size)->AddComponent<engine::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    if (bold) t->fontStyle = engine::FontStyle::Bold;
    screens::FitToBox(t);
    return t;
}

// A round button whose picture is the whole face.
engine::Button* roundButton(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, float size,
                            const engine::Sprite& face) {
    engine::Image* img = image(name, parent, anchor, pos, {size, size}, kWhite, face);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = img;
    img->gameObject()->AddComponent<game::CheckMouseOverUI>();
    return b;
}

engine::Button* textButton(const std::string& name, GameObject* parent, vec2 pos, vec2 size, const std::string& caption,
                           const std::string& key, vec4 color = vec4(0.16f, 0.45f, 0.85f, 1)) {
    engine::Image* bg = image(name, parent, {0.5f, 0.5f}, pos, size, color, icons::Panel());
    auto* b = bg->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = bg;
    Follow(text(name + "Text", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, size, 26, caption, engine::TextAnchor::MiddleCenter, kWhite, true),
           key);
    return b;
}

// A centred pop-up panel with a title and body text.
// `key` names its texts in the language table: key + "Title" and key + "Body".
GameObject* popup(const std::string& name, GameObject* parent, const std::string& title, const std::string& body,
                  const std::string& key, vec2 size = {620, 300}) {
    engine::Image* bg = image(name, parent, {0.5f, 0.5f}, {0, 20}, size, vec4(0.06f, 0.09f, 0.14f, 0.92f), icons::Panel());
    GameObject* go = bg->gameObject();
    Follow(text("Title", go, {0.5f, 1}, {0, -40}, {size.x - 40, 50}, 34, title, engine::TextAnchor::MiddleCenter, kAccent, true),
           key + "Title");
    auto* t = Follow(text("Body", go, {0.5f, 0.5f}, {0, 5}, {size.x - 60, size.y - 150}, 24, body), key + "Body");
    t->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    go->SetActive(false);
    return go;
}

// A pop-up closed by its own button (HelpPop).
GameObject* helpPopup(const std::string& name, GameObject* parent, const std::string& title, const std::string& body,
                      const std::string& key) {
    GameObject* go = popup(name, parent, title, body, key);
    go->AddComponent<game::HelpPop>();
    engine::Button* close = textButton("Close", go, {0, -105}, {200, 60}, "OK", "HudOK");
    close->onClick.AddCall(go, "Close");
    return go;
}

// A hint beside the door button: it points at the button and never covers it.
GameObject* doorHint(const std::string& name, GameObject* parent, const std::string& body, const std::string& key) {
    engine::Image* bg = image(name, parent, {1, 0.5f}, {-420, -60}, {380, 90}, vec4(0.06f, 0.09f, 0.14f, 0.85f), icons::Panel(), false);
    auto* t = Follow(text("Body", bg->gameObject(), {0.5f, 0.5f}, {-20, 0}, {320, 80}, 22, body), key);
    t->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    image("Pointer", bg->gameObject(), {1, 0.5f}, {-22, 0}, {36, 36}, kAccent, icons::Arrow(false), false);
    bg->gameObject()->SetActive(false);
    return bg->gameObject();
}

// Page i's texts are key + "Title" + i and key + "Body" + i in the language table (i from 1).
GameObject* comboHelp(const std::string& name, GameObject* parent, const std::vector<std::pair<std::string, std::string>>& pages,
                      const std::string& key) {
    GameObject* holder = rect(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* combo = holder->AddComponent<game::ComboHelp>();
    for (size_t i = 0; i < pages.size(); ++i) {
        GameObject* page = popup("Page" + std::to_string(i + 1), holder, pages[i].first, pages[i].second, key);
        // The page's texts follow their own numbered keys.
        for (auto* o : page->GetComponentsInChildren<game::UITextObserver>(true)) o->key += std::to_string(i + 1);
        const bool last = i + 1 == pages.size();
        engine::Button* next = textButton("ShowNext", page, {0, -105}, {220, 60}, last ? "OK" : "Next", last ? "HudOK" : "HudNext");
        next->onClick.AddCall(holder, "ShowNext");
        combo->AllHelps.emplace_back(page);
    }
    holder->SetActive(false);
    return holder;
}

}  // namespace

GameObject* BuildHud(game::EngineController& gm, GameObject* gameManager) {
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 10;

    // ---- the head-up display ----
    GameObject* hud = rect("HUD", canvasObj, {0, 0}, {0, 0}, {0, 0});
    hud->GetComponent<engine::RectTransform>()->Stretch();
    gm.HUD = hud;

    // Speed against the limit, top left.
    // Few widgets: every one is work for each frame's layout, so labels and signs are painted in.
    engine::Image* speedPanel = image("SpeedPanel", hud, {0, 1}, {170, -80}, {300, 120}, kWhite, icons::SpeedPanel(), false);
    gm.SpeedText = text("SpeedText", speedPanel->gameObject(), {0, 0.5f}, {95, 0}, {170, 80}, 64, "0",
                        engine::TextAnchor::MiddleCenter, vec4(1, 0.92f, 0.2f, 1), true);
    gm.SpeedLimitText = text("SpeedLimitText", speedPanel->gameObject(), {1, 0.5f}, {-60, 0}, {80, 50}, 34, "50",
                             engine::TextAnchor::MiddleCenter, vec4(0.08f, 0.08f, 0.1f, 1), true);

    // Clock and XP, top centre.
    engine::Image* clockPanel = image("ClockPanel", hud, {0.5f, 1}, {0, -48}, {220, 70}, kPanel, icons::Panel(), false);
    gm.TimerText = text("TimerText", clockPanel->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 60}, 44, "0:00",
                        engine::TextAnchor::MiddleCenter, kWhite, true);
    engine::Image* xpPanel = image("XPPanel", hud, {0.5f, 1}, {0, -112}, {180, 46}, kWhite, icons::XpPanel(), false);
    gm.XPText = text("XPText", xpPanel->gameObject(), {0.5f, 0.5f}, {20, 0}, {110, 40}, 28, "0",
                     engine::TextAnchor::MiddleCenter, kWhite, true);

    // Junction indicators either side of the clock.
    for (bool left : {true, false}) {
        engine::Image* arrow = image(left ? "TurnIndicatorLeft" : "TurnIndicatorRight", hud, {0.5f, 1},
                                     {left ? -170.0f : 170.0f, -48}, {90, 70}, kAccent, icons::Arrow(left), false);
        arrow->gameObject()->SetActive(false);
        gm.TurnIndicators.emplace_back(arrow->gameObject());
    }

    // The message banner rises from its anchor below the clock.
    GameObject* anchor = rect("CanvasRef", hud, {0.5f, 1}, {0, -190}, {10, 10});
    gm.CanvasRef = anchor;
    engine::Text* msg = text("msgText", hud, {0.5f, 1}, {0, -190}, {900, 60}, 40, "", engine::TextAnchor::MiddleCenter,
                             kWhite, true);
    msg->gameObject()->SetActive(false);
    gm.msgText = msg;

    // Camera and pause, top right.
    // The camera button shows the view its next press selects (from the opening view, Five).
    for (int v = 0; v < 9; ++v) gm.allCamSprites.push_back(icons::CameraView(v));
    engine::Button* camButton = roundButton("CamButton", hud, {1, 1}, {-70, -70}, 96, gm.allCamSprites[5]);
    camButton->onClick.AddCall(gameManager, "UpdateCamIndex");
    gm.CamButton = camButton->gameObject();
    gm.CamBtn = camButton->GetComponent<engine::Image>();
    engine::Button* pause = roundButton("PauseGame", hud, {1, 1}, {-180, -70}, 84, icons::Pause());
    pause->onClick.AddCall(gameManager, "PauseGame", true);
    gm.PauseButton = pause->gameObject();

    // Horn and door, on the right where the thumb rests; the horn sounds while held.
    engine::Button* horn = roundButton("HornAction", hud, {1, 0}, {-90, 250}, 130, icons::Horn());
    auto* hornEvents = horn->gameObject()->AddComponent<engine::EventTrigger>();
    hornEvents->Add(engine::EventTriggerType::PointerDown, {gameManager, "HornSound", {}});
    hornEvents->Add(engine::EventTriggerType::PointerDown, {gameManager, "HornAction", true});
    hornEvents->Add(engine::EventTriggerType::PointerUp, {gameManager, "HornAction", false});
    // The door button is its own picture (open or close), so the controller swaps the whole face.
    gm.DoorSprites = {icons::DoorOpen(), icons::DoorClose()};
    // Outside the HUD panel: the button shows while the station shots hide the HUD.
    engine::Image* doorFace = image("DoorButton", canvasObj, {1, 0.5f}, {-110, 40}, {150, 150}, kWhite, gm.DoorSprites[0]);
    auto* door = doorFace->gameObject()->AddComponent<engine::Button>();
    door->targetGraphic = doorFace;
    door->onClick.AddCall(gameManager, "DoorButtonAction");
    doorFace->gameObject()->AddComponent<game::CheckMouseOverUI>();
    doorFace->gameObject()->SetActive(false);
    gm.DoorButton = doorFace->gameObject();

    // ---- the on-screen driving controls (live in every view, the cab's too) ----
    GameObject* controls = rect("UIControlles", canvasObj, {0, 0}, {0, 0}, {0, 0});
    controls->GetComponent<engine::RectTransform>()->Stretch();
    gm.UIControlles = controls;
    gm.ButtonsPanel = controls;
    {
        // Throttle: a tall slider at the left edge, bottom to top.
        engine::Image* track = image("AccelSlider", controls, {0, 0}, {80, 300}, {90, 420}, kPanel, icons::Panel());
        GameObject* go = track->gameObject();
        auto* slider = go->AddComponent<engine::Slider>();
        slider->direction = engine::SliderDirection::BottomToTop;
        engine::Image* fill = image("Fill", go, {0, 0}, {0, 0}, {0, 0}, vec4(0.2f, 0.8f, 0.35f, 0.85f), icons::Panel(), false);
        fill->GetComponent<engine::RectTransform>()->Stretch();
        GameObject* slide = rect("Handle Slide Area", go, {0, 0}, {0, 0}, {0, 0});
        auto* srt = slide->GetComponent<engine::RectTransform>();
        srt->Stretch();
        srt->sizeDelta = {0, -40};
        engine::Image* handle = image("Handle", slide, {0, 0}, {0, 0}, {10, 40}, kWhite, icons::Knob());
        slider->fillRect = fill->GetComponent<engine::RectTransform>();
        slider->handleRect = handle->GetComponent<engine::RectTransform>();
        slider->targetGraphic = handle;
        slider->SetValueWithoutNotify(0);
        go->AddComponent<game::AccelSlider>()->mySlider = slider;
        go->AddComponent<game::CheckMouseOverUI>();
        gm.AccelSlider = slider;
    }
    {
        // Brake: held down to brake, at any throttle (it takes effect on the press and lasts until
        // the release).
        engine::Button* brake = roundButton("HaltBreak", controls, {0, 0}, {220, 170}, 130, icons::Brake());
        auto* ev = brake->gameObject()->AddComponent<engine::EventTrigger>();
        ev->Add(engine::EventTriggerType::PointerDown, {gameManager, "HaltBreak", {}});
        ev->Add(engine::EventTriggerType::PointerUp, {gameManager, "StopBreakSound", {}});
        ev->Add(engine::EventTriggerType::PointerUp, {gameManager, "ReleaseBreak", {}});
    }
    {
        // Points: a horizontal slider in the left half of the screen, held to one side.
        engine::Image* bg = image("TurnSlider", controls, {0, 0}, {470, 60}, {320, 70}, kWhite, icons::PointsTrack());
        engine::Image* thumb = image("Thumb", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, {70, 60}, kAccent, icons::Knob(), false);
        auto* ts = bg->gameObject()->AddComponent<game::TurnSlider>();
        ts->Thumb = thumb->gameObject();
        ts->canvas = canvasObj->GetComponent<engine::Canvas>();
        bg->gameObject()->AddComponent<game::CheckMouseOverUI>();
    }

    // ---- help pop-ups ----
    gm.AccelHelp = helpPopup("AccelHelp", canvasObj, "Throttle",
                             "Push the throttle up to set off. The more throttle, the faster the train runs.", "HudAccel");
    gm.SwipeHelp = helpPopup("SwipeHelp", canvasObj, "Look around", "Swipe across the screen to turn the view.", "HudSwipe");
    gm.BrakeHelp = helpPopup("BrakeHelp", canvasObj, "Brake",
                             "Hold the red brake button to slow down. Stop with the front of the train at the blue STOP board.", "HudBrake");
    gm.TurnHelp = helpPopup("TurnHelp", canvasObj, "Points",
                            "Hold the points slider to the side the arrow shows while the train runs onto the junction.", "HudTurn");
    gm.CameraHelp = helpPopup("CameraHelp", canvasObj, "Cameras", "Tap the camera button to change the view.", "HudCamera");
    gm.HornXP = helpPopup("HornXP", canvasObj, "Level crossing",
                          "Hold the horn while you pass the crossing: +250 XP. Stay silent and lose 100 XP.", "HudHorn");
    gm.SignalHelpr = helpPopup("SignalHelpr", canvasObj, "Signals",
                               "A red signal means a train is crossing ahead. Stop before it and wait for green.", "HudSignal");
    gm.DoorHelp1 = doorHint("DoorHelp1", canvasObj, "Tap the door button to let the passengers in.", "HudDoorHint1");
    gm.DoorHelp2 = doorHint("DoorHelp2", canvasObj, "All aboard! Tap again to close the doors.", "HudDoorHint2");
    gm.Combo1 = comboHelp("Combo1", canvasObj,
                          {{"Speed limits", "Signs beside the line set the speed limit shown at the top left."},
                           {"Checkpoints", "Pass each checkpoint within the limit to earn XP; too fast costs XP."}},
                          "HudCombo1");
    gm.Combo2 = comboHelp("Combo2", canvasObj,
                          {{"Stations", "Slow down as the platform comes into view."},
                           {"Stopping", "Stop with the front of the train at the blue STOP board; the distance shows at the bottom."},
                           {"Passengers", "Open the doors, wait for everyone to board, then close them."}},
                          "HudCombo2");

    // ---- pause and save-point panels ----
    GameObject* pausePanel = rect("PausePanel", canvasObj, {0, 0}, {0, 0}, {0, 0});
    pausePanel->GetComponent<engine::RectTransform>()->Stretch();
    image("Dim", pausePanel, {0.5f, 0.5f}, {0, 0}, {4000, 4000}, vec4(0, 0, 0, 0.55f));
    Follow(text("PausedTitle", pausePanel, {0.5f, 0.5f}, {0, 230}, {600, 70}, 56, "PAUSED", engine::TextAnchor::MiddleCenter, kAccent, true),
           "HudPaused");
    engine::Button* resume = textButton("Resume", pausePanel, {0, 120}, {360, 72}, "Resume", "HudResume");
    resume->onClick.AddCall(gameManager, "PauseGame", false);
    engine::PadFocus::PreferOnOpen(resume->gameObject());
    textButton("Replay", pausePanel, {0, 30}, {360, 72}, "Replay", "HudReplay")->onClick.AddCall(gameManager, "Replay");
    textButton("RestartLevel", pausePanel, {0, -60}, {360, 72}, "Restart", "HudRestart")->onClick.AddCall(gameManager, "RestartLevel");
    textButton("Exit", pausePanel, {0, -240}, {360, 72}, "Menu", "HudMenu", vec4(0.55f, 0.2f, 0.2f, 1))->onClick.AddCall(gameManager, "Exit");
    pausePanel->SetActive(false);
    gm.PausePanel = pausePanel;

    GameObject* save = popup("SavePannel", canvasObj, "Save point", "Go back to the last save point and drive on from there?", "HudSave");
    save->AddComponent<PanelToggle>();
    textButton("StartFromSavePoint", save, {-120, -105}, {220, 60}, "Go back", "HudSaveGoBack")->onClick.AddCall(gameManager, "StartFromSavePoint");
    engine::Button* cancel = textButton("CloseSave", save, {120, -105}, {220, 60}, "Cancel", "HudSaveCancel", vec4(0.4f, 0.4f, 0.45f, 1));
    cancel->onClick.AddCall(save, "Hide");
    engine::PadFocus::PreferOnOpen(cancel->gameObject());
    gm.SavePannel = save;
    engine::Button* offer = textButton("SavePointOffer", pausePanel, {0, -150}, {360, 72}, "Last save point", "HudSavePointOffer");
    offer->onClick.AddCall(gameManager, "PauseGame", false);
    offer->onClick.AddCall(save, "Show");
    offer->gameObject()->AddComponent<SaveOfferButton>();
    return canvasObj;
}

}  // namespace content
