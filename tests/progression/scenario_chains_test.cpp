// The menu, its daily bonus, the free-gift countdown and the loading screen, through the real
// binary and input path: each chain is a run of app starts on one data folder.
#include "scenario_chain.h"

namespace {

using scenario_chain::Chain;

class ProgressionScenario : public ::testing::TestWithParam<Chain> {};

TEST_P(ProgressionScenario, Runs) { scenario_chain::RunChain(GetParam(), SCENARIO_DIR, RAILRUN_BINARY, LANGUAGE_TABLE); }

const Chain kChains[] = {
    // First start, the next day, a second start that day, then three days away.
    {"DailyBonusWorkedSequence",
     {"daily_dec10_first.json", "daily_dec11_next.json", "daily_dec11_again.json", "daily_dec14_missed.json"}},
    // The streak carries over the end of a month and of a year; a missed day still restarts it.
    {"DailyBonusAcrossMonthAndYearEnds",
     {"daily_dec30_first.json", "daily_dec31_next.json", "daily_jan01_next.json", "daily_jan01_again.json",
      "daily_jan02_next.json", "daily_feb01_missed.json"}},
    {"DailyBonusAcrossAShortFebruary",
     {"daily_feb27_first.json", "daily_feb28_next.json", "daily_mar01_next.json", "daily_mar03_missed.json"}},
    // Leaving before the claim and coming back the same day shows the page without paying twice.
    {"DailyBonusUnclaimedPageIsNotPaidTwice", {"daily_unclaimed_first.json", "daily_unclaimed_again.json"}},
    {"DailyBonusLongStreakPaysSevenThousand", {"daily_streak_day8.json"}},
    {"FreeGiftAfterSixHundredSteps", {"free_gift_countdown.json"}},
    {"FreeGiftRestartKeepsOneClock", {"free_gift_restart.json"}},
    {"FreeGiftStopsWhilePaused", {"free_gift_pause.json"}},
    {"MenuPlayFadesThenOpensTrainSelection", {"menu_play.json"}},
    {"MenuPagesAndBackKey", {"menu_pages.json"}},
    // A game controller alone: A claims the bonus and the focus goes to Play; B opens the exit page
    // (its NO takes the focus), the d-pad moves to YES and back, A closes it, and A on Play goes on.
    {"MenuWorkedWithAGamePad", {"menu_pad_focus.json"}},
    // The keyboard alone: Return claims the bonus and presses Play (never the exit button), and on
    // the map the arrows beside the objective pop-up step through the unlocked levels only.
    {"MenuAndMapWorkedWithTheKeyboard", {"keys_menu_to_map.json"}},
    // The graphics quality chosen in the settings is there again at the next start.
    {"GraphicsQualityIsRememberedAtTheNextStart", {"menu_graphics_low.json", "menu_graphics_next_start.json"}},
    {"LoadingWithoutTargetOpensMenu", {"loading_default.json"}},
    {"LoadingFillsThenOpensTheLevel", {"loading_level.json"}},
    {"FirstRunFromBootToTheSecondLevel", {"flow_boot_to_second_level.json"}},
};

INSTANTIATE_TEST_SUITE_P(Chains, ProgressionScenario, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return info.param.name; });

}  // namespace
