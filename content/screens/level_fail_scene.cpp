#include "content/screens/level_fail_scene.h"

#include "content/screens/review_panel.h"
#include "content/screens/screen_coins.h"
#include "content/screens/screen_kit.h"
#include "content/screens/screen_text.h"
#include "engine/render/components.h"
#include "engine/ui/pad_focus.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/level_fail.h"

namespace content {

using engine::GameObject;
using namespace screens;

void BuildLevelFailScene() {
    AddLanguageServices();
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.16f, 0.04f, 0.05f, 1};

    GameObject* screen = GameObject::Create("LevelFailScreen");
    auto* lf = screen->AddComponent<game::LevelFail>();
    lf->clickz = MakeClickSound(screen);
    lf->AllMsgs = game::LevelFail::DefaultMessages();
    lf->msgs2 = game::LevelFail::DefaultHints();

    GameObject* canvas = MakeCanvas("Canvas");
    engine::Image* back = MakeImage("Backdrop", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0},
                                    Backdrop({0.42f, 0.10f, 0.10f}, {0.10f, 0.03f, 0.05f}));
    back->GetComponent<engine::RectTransform>()->Stretch();
    MakeImage("Shine", canvas, {0.5f, 0.5f}, {0, 120}, {900, 560}, Glow(), {1.0f, 0.45f, 0.3f, 0.25f});
    MakeCoinBadge("Coins", "CoinsText", canvas, {1, 1}, {-150, -50})->gameObject()->AddComponent<CoinBalanceText>();

    GameObject* panel = MakePanel("ResultPanel", canvas, {0.5f, 0.5f}, {0, -30}, {760, 540})->gameObject();
    engine::Image* ribbon = MakePanel("TitleRibbon", panel, {0.5f, 1}, {0, 0}, {520, 96}, colors::kRedTop,
                                      colors::kRedBottom, 30, false);
    MakeText(ribbon->gameObject(), "TitleText", "LF_TITLE", "LEVEL FAILED", {0.5f, 0.5f}, {0, 0}, {500, 90},
             {.fontSize = 46, .color = colors::kWhite, .bold = true});

    engine::Image* reason = MakePanel("Reason", panel, {0.5f, 0.5f}, {0, 90}, {640, 220}, {0.03f, 0.05f, 0.12f, 0.6f},
                                      {0.03f, 0.05f, 0.12f, 0.6f}, 18, false);
    // The shipped texts are keyed by failure (LF_MSG_0 … LF_HINT_2); the screen picks one.
    const auto& msgs = game::LevelFail::DefaultMessages();
    const auto& hints = game::LevelFail::DefaultHints();
    lf->msg = MakeText(reason->gameObject(), "msg", "LF_MSG_0", msgs[0], {0.5f, 0.5f}, {0, 50}, {600, 70},
                       {.fontSize = 54, .color = colors::kGold, .bold = true});
    lf->msg2 = MakeText(reason->gameObject(), "msg2", "LF_HINT_0", hints[0], {0.5f, 0.5f}, {0, -45}, {580, 100},
                        {.fontSize = 28, .color = {0.9f, 0.92f, 1.0f, 1}, .wrap = true});

    static const engine::Sprite video = Icon(Symbol::Video), home = Icon(Symbol::Home), replay = Icon(Symbol::Replay);
    engine::Button* retry = MakeButton("Retry", panel, {0.5f, 0.5f}, {110, -185}, {320, 100}, "LF_RETRY", "RETRY",
                                       screen, "Retry", {.icon = &replay, .fontSize = 40});
    engine::PadFocus::PreferOnOpen(retry->gameObject());
    engine::Button* homeBtn = MakeButton("GoHome", panel, {0.5f, 0.5f}, {-190, -185}, {150, 100}, "", "", screen,
                                         "GoHome", {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &home});
    engine::Button* coins = MakeButton("Freecoins", panel, {0.5f, 0.5f}, {0, -65}, {440, 80}, "LF_FREE_COINS",
                                       "FREE COINS +1000", screen, "Freecoins",
                                       {.top = colors::kPurpleTop, .bottom = colors::kPurpleBottom, .icon = &video});
    for (engine::Button* b : {retry, homeBtn, coins}) lf->AllButtons.emplace_back(b->gameObject());

    BuildReviewPanel(canvas, {0, 0}, {150, 70});
}

}  // namespace content
