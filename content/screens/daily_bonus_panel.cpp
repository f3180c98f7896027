#include "content/screens/daily_bonus_panel.h"

#include "content/screens/menu_widgets.h"
#include "content/screens/screen_art.h"
#include "game/progression/daily_bonus_script.h"

namespace content::screens {

using engine::GameObject;
using glm::vec2;
using glm::vec4;

GameObject* BuildDailyBonusPanel(GameObject* canvas, game::DailyBonusScript& bonus, GameObject* owner) {
    GameObject* page = Fill("DailyBonus", canvas);
    Dim(page, 0.65f);
    engine::Image* panel = Panel("BonusPanel", page, {0.5f, 0.5f}, {0, -10}, {1060, 640}, kPanelBlue, true);
    GameObject* p = panel->gameObject();
    Picture("GiftIcon", p, {0.5f, 1}, {-270, -58}, {70, 70}, art::Gift(), kGold);
    Picture("GiftIcon2", p, {0.5f, 1}, {270, -58}, {70, 70}, art::Gift(), kGold);
    Label("BonusTitle", p, {0.5f, 1}, {0, -58}, {420, 70}, 52, "DAILY BONUS", "DailyBonusTitle", kGold, true);
    Label("BonusHint", p, {0.5f, 1}, {0, -116}, {900, 40}, 26, "Come back every day for a bigger reward!", "DailyBonusHint",
          vec4(0.85f, 0.9f, 1, 1));

    // Days 1 to 6 in two rows of three on the left, day 7 as a big tile on the right.
    engine::Handle<GameObject>* days[] = {&bonus.Day1, &bonus.Day2, &bonus.Day3, &bonus.Day4, &bonus.Day5, &bonus.Day6, &bonus.Day7};
    engine::Handle<GameObject>* ticks[] = {&bonus.Right1, &bonus.Right2, &bonus.Right3, &bonus.Right4, &bonus.Right5,
                                           &bonus.Right6, &bonus.Right7};
    GameObject* tiles = Rect("Tiles", p, {0.5f, 0.5f}, {0, -25}, {0, 0});
    for (int d = 1; d <= 7; ++d) {
        const bool big = d == 7;
        const vec2 size = big ? vec2(300, 270) : vec2(190, 180);
        const vec2 pos = big ? vec2(349, 60) : vec2(-380 + ((d - 1) % 3) * 210, 75 - ((d - 1) / 3) * 200);
        const std::string n = std::to_string(d);
        engine::Image* tile = Panel("Day" + n, tiles, {0.5f, 0.5f}, pos, size,
                                      big ? vec4(0.55f, 0.32f, 0.10f, 1) : vec4(0.18f, 0.28f, 0.50f, 1));
        GameObject* t = tile->gameObject();
        engine::Text* label = Label(big ? "DayText" : "DayLabel", t, {0.5f, 1}, {0, -34}, {size.x - 20, 40}, big ? 38 : 28, "Day " + n,
                                    big ? "" : "Day" + n, vec4(1), true);
        if (big) bonus.DayText = label;
        Picture("Coins", t, {0.5f, 0.5f}, {0, big ? 8.0f : 2.0f}, big ? vec2(100, 100) : vec2(66, 66), art::Coin());
        Label("Amount", t, {0.5f, 0}, {0, big ? 40.0f : 32.0f}, {size.x - 20, 44}, big ? 46 : 32,
              std::to_string(game::DailyBonusScript::AmountForDay(d)), "", kGold, true);
        // "Today" ribbon on the tile's top edge, clear of the day's label; hidden until the script marks the day.
        engine::Image* ribbon = Panel("Today", t, {0.5f, 1}, {0, 14}, {size.x * 0.8f, 40}, kGreen);
        Label("TodayText", ribbon->gameObject(), {0.5f, 0.5f}, {0, 1}, {size.x * 0.75f, 34}, 24, "TODAY", "DailyToday",
              vec4(1), true);
        ribbon->gameObject()->SetActive(false);
        bonus.TodayText.emplace_back(ribbon->gameObject());
        engine::Image* tick = Picture("Right" + n, t, {0.5f, 0.5f}, {0, 0}, big ? vec2(160, 160) : vec2(110, 110), art::Tick(),
                                      vec4(0.35f, 1.0f, 0.45f, 1));
        tick->gameObject()->SetActive(false);
        *days[d - 1] = t;
        *ticks[d - 1] = tick->gameObject();
    }

    // Under the seventh tile, where the script also puts it on day 6.
    engine::Button* claim = TextButton("ClaimBtn", p, {0.5f, 0.5f}, {349, -178}, {300, 84}, "CLAIM", "DailyClaim", kGreen, 38);
    claim->onClick.AddCall(owner, "DailyFunction", std::string("ClaimBtn"));
    bonus.TodayClaimBtn = claim->gameObject();
    bonus.DailyBonusObj = page;
    page->SetActive(false);
    return page;
}

}  // namespace content::screens
