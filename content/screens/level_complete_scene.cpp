#include "content/screens/level_complete_scene.h"

#include "content/screens/review_panel.h"
#include "content/screens/screen_back_key.h"
#include "content/screens/screen_coins.h"
#include "content/screens/screen_economy.h"
#include "content/screens/screen_kit.h"
#include "content/screens/screen_text.h"
#include "engine/render/components.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/pad_focus.h"
#include "game/progression/free_gift_button.h"
#include "game/progression/level_complete.h"

namespace content {

using engine::GameObject;
using glm::vec2;
using glm::vec4;
using namespace screens;

namespace {

// A dimmed full-screen layer holding a centred panel; the layer is hidden until shown.
GameObject* Overlay(const std::string& name, GameObject* canvas, GameObject*& child, vec2 size) {
    engine::Image* dim = MakeImage(name, canvas, {0.5f, 0.5f}, {0, 0}, {0, 0}, {}, {0, 0, 0, 0.6f}, true);
    dim->GetComponent<engine::RectTransform>()->Stretch();
    child = MakePanel(name + "Child", dim->gameObject(), {0.5f, 0.5f}, {0, 0}, size)->gameObject();
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

}  // namespace

void BuildLevelCompleteScene() {
    AddLanguageServices();
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.05f, 0.08f, 0.18f, 1};

    GameObject* screen = GameObject::Create("LevelCompleteScreen");
    auto* lc = screen->AddComponent<game::LevelComplete>();
    lc->btnclkz = MakeClickSound(screen);
    lc->Money = LevelRewards();

    GameObject* canvas = MakeCanvas("Canvas");
    engine::Image* back = MakeImage("Backdrop", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0},
                                    Backdrop({0.10f, 0.22f, 0.46f}, {0.03f, 0.06f, 0.16f}));
    back->GetComponent<engine::RectTransform>()->Stretch();
    MakeImage("Shine", canvas, {0.5f, 0.5f}, {0, 190}, {900, 600}, Glow(), {1.0f, 0.85f, 0.4f, 0.35f});

    // The coin balance, top right.
    MakeCoinBadge("Coins", "CoinsText", canvas, {1, 1}, {-150, -50})->gameObject()->AddComponent<CoinBalanceText>();

    GameObject* panel = MakePanel("ResultPanel", canvas, {0.5f, 0.5f}, {0, -30}, {760, 560})->gameObject();
    engine::Image* ribbon = MakePanel("TitleRibbon", panel, {0.5f, 1}, {0, 0}, {560, 96}, colors::kOrangeTop,
                                      colors::kOrangeBottom, 30, false);
    MakeText(ribbon->gameObject(), "TitleText", "LC_TITLE", "LEVEL COMPLETE!", {0.5f, 0.5f}, {0, 0}, {540, 90},
             {.fontSize = 46, .color = colors::kWhite, .bold = true});

    // Three empty stars, each with its gold star over it (shown one by one).
    const vec2 starPos[3] = {{-150, 165}, {0, 190}, {150, 165}};
    const float starSize[3] = {130, 160, 130};
    for (int i = 0; i < 3; ++i) {
        MakeImage("StarSlot" + std::to_string(i + 1), panel, {0.5f, 0.5f}, starPos[i], vec2(starSize[i]), Star(false));
        engine::Image* star = MakeImage("Star" + std::to_string(i + 1), panel, {0.5f, 0.5f}, starPos[i],
                                        vec2(starSize[i]), Star(true));
        star->gameObject()->SetActive(false);
        lc->Stars.emplace_back(star->gameObject());
    }

    // XP and reward rows.
    const TextStyle label{.fontSize = 34, .color = {0.80f, 0.86f, 1.0f, 1}, .bold = true, .align = engine::TextAnchor::MiddleRight};
    const TextStyle value{.fontSize = 40, .color = colors::kGold, .bold = true, .align = engine::TextAnchor::MiddleLeft};
    engine::Image* rows = MakePanel("Rows", panel, {0.5f, 0.5f}, {0, 35}, {520, 130}, {0.03f, 0.05f, 0.12f, 0.6f},
                                    {0.03f, 0.05f, 0.12f, 0.6f}, 18, false);
    MakeText(rows->gameObject(), "XPLabel", "LC_XP", "XP", {0.5f, 0.5f}, {-80, 30}, {220, 56}, label);
    lc->XPText = MakeText(rows->gameObject(), "XPText", "", ": 0", {0.5f, 0.5f}, {160, 30}, {220, 56}, value);
    MakeImage("RewardCoin", rows->gameObject(), {0.5f, 0.5f}, {-200, -30}, {48, 48}, Coin());
    MakeText(rows->gameObject(), "RewardLabel", "LC_REWARD", "REWARD", {0.5f, 0.5f}, {-80, -30}, {220, 56}, label);
    lc->RewardText = MakeText(rows->gameObject(), "RewardText", "", ": 0", {0.5f, 0.5f}, {160, -30}, {220, 56}, value);

    static const engine::Sprite video = Icon(Symbol::Video), home = Icon(Symbol::Home), replay = Icon(Symbol::Replay),
                                next = Icon(Symbol::Next), share = Icon(Symbol::Share), rate = Icon(Symbol::Rate),
                                close = Icon(Symbol::Close);
    engine::Button* doubleReward = MakeButton("AddCoins", panel, {0.5f, 0.5f}, {0, -85}, {440, 80}, "LC_DOUBLE",
                                              "DOUBLE REWARD", screen, "AddCoins",
                                              {.top = colors::kPurpleTop, .bottom = colors::kPurpleBottom, .icon = &video});
    engine::Button* homeBtn = MakeButton("GoHome", panel, {0.5f, 0.5f}, {-250, -200}, {120, 100}, "", "", screen,
                                         "GoHome", {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &home});
    engine::Button* replayBtn = MakeButton("Replay", panel, {0.5f, 0.5f}, {-110, -200}, {120, 100}, "", "", screen,
                                           "Replay", {.top = colors::kOrangeTop, .bottom = colors::kOrangeBottom, .icon = &replay});
    engine::Button* nextBtn = MakeButton("NextLevel", panel, {0.5f, 0.5f}, {150, -200}, {300, 100}, "LC_NEXT", "NEXT",
                                         screen, "NextLevel", {.icon = &next, .fontSize = 40});
    engine::PadFocus::PreferOnOpen(nextBtn->gameObject());
    for (engine::Button* b : {doubleReward, homeBtn, replayBtn, nextBtn}) lc->AllButtons.emplace_back(b->gameObject());

    // Sharing, bottom right.
    MakeButton("Share", canvas, {1, 0}, {-80, 70}, {96, 96}, "", "", screen, "Share",
               {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &share});

    // Free coins and the timed free gift, top left.
    MakeButton("Freecoins", canvas, {0, 1}, {150, -50}, {250, 70}, "LC_FREE_COINS", "+1000", screen, "Freecoins",
               {.top = colors::kPurpleTop, .bottom = colors::kPurpleBottom, .icon = &video, .fontSize = 30});
    GameObject* giftHolder = MakeRect("FreeGiftButton", canvas, {0, 1}, {90, -170}, {120, 150});
    auto* gift = giftHolder->AddComponent<game::FreeGiftButton>();
    GameObject* giftFace = MakeRect("FreeGiftFace", giftHolder, {0.5f, 0.5f}, {0, 0}, {120, 150});
    static const engine::Sprite giftSprite = GiftBox();
    MakeButton("FreeGiftIcon", giftFace, {0.5f, 1}, {0, -50}, {100, 100}, "", "", giftHolder, "Press",
               {.top = colors::kRedTop, .bottom = colors::kRedBottom, .icon = &giftSprite});
    gift->Caption = MakeText(giftFace, "FreeGiftTime", "", "", {0.5f, 0}, {0, 18}, {140, 36},
                             {.fontSize = 24, .color = colors::kGold, .bold = true});
    gift->Face = giftFace;

    GameObject* giftChild = nullptr;
    GameObject* giftPanel = Overlay("FreeGift", canvas, giftChild, {520, 420});
    MakeText(giftChild, "FreeGiftTitle", "GIFT_TITLE", "FREE GIFT!", {0.5f, 1}, {0, -55}, {480, 60},
             {.fontSize = 44, .color = colors::kGold, .bold = true});
    MakeImage("FreeGiftBox", giftChild, {0.5f, 0.5f}, {0, 30}, {150, 150}, GiftBox());
    MakeText(giftChild, "FreeGiftAmount", "GIFT_AMOUNT", "+500 coins", {0.5f, 0.5f}, {0, -70}, {400, 50},
             {.fontSize = 34, .color = colors::kWhite, .bold = true});
    engine::Button* claim = MakeButton("CloseFreeGift", giftChild, {0.5f, 0}, {0, 70}, {260, 84}, "GIFT_CLAIM", "CLAIM",
                                       screen, "CloseFreeGift");
    lc->FreeGift = giftPanel;
    gift->Panel = giftPanel;
    gift->PanelChild = giftChild;
    gift->ClaimButton = claim->gameObject();

    // The rate-the-game panel, offered once.
    GameObject* rateChild = nullptr;
    GameObject* ratePanel = Overlay("RatePanel", canvas, rateChild, {600, 420});
    MakeText(rateChild, "RateTitle", "RATE_TITLE", "ENJOYING RAIL RUN?", {0.5f, 1}, {0, -60}, {560, 60},
             {.fontSize = 40, .color = colors::kGold, .bold = true});
    for (int i = 0; i < 5; ++i)
        MakeImage("RateStar" + std::to_string(i + 1), rateChild, {0.5f, 0.5f}, {-160.0f + 80 * i, 40}, {70, 70}, Star(true));
    MakeText(rateChild, "RateBody", "RATE_BODY", "Rate us five stars on the store!", {0.5f, 0.5f}, {0, -40},
             {540, 50}, {.fontSize = 28});
    engine::Button* rateBtn = MakeButton("Rate", rateChild, {0.5f, 0}, {110, 70}, {240, 84}, "RATE_NOW", "RATE",
                                         screen, "Rate", {.icon = &rate});
    MakeButton("CloseRate", rateChild, {0.5f, 0}, {-140, 70}, {200, 84}, "RATE_LATER", "LATER", screen, "CloseRate",
               {.top = colors::kGreyTop, .bottom = colors::kGreyBottom, .icon = &close});
    lc->RatePanel = ratePanel;
    lc->RateChild = rateChild;
    lc->RateBtn = rateBtn->gameObject();

    BuildReviewPanel(canvas, {0, 0}, {150, 70});
}

}  // namespace content
