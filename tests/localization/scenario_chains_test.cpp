// Choosing a language and the device's language, through the real binary and input path.
#include "scenario_chain.h"

namespace {

using scenario_chain::Chain;

class LocalizationScenario : public ::testing::TestWithParam<Chain> {};

TEST_P(LocalizationScenario, Runs) { scenario_chain::RunChain(GetParam(), SCENARIO_DIR, RAILRUN_BINARY, LANGUAGE_TABLE); }

const Chain kChains[] = {
    // A choice in the drop-down changes every text at once and is there again at the next start.
    {"DropdownSwitchIsRememberedAtTheNextStart", {"switch_to_hindi.json", "next_start_hindi.json"}},
    {"FirstStartOnAHindiDevice", {"device_hindi.json"}},
    {"FirstStartOnADeviceLanguageTheTableLacks", {"device_german.json"}},
    {"LoadingScreenInSpanish", {"loading_spanish.json"}},
    {"LevelHudFollowsTheLanguage", {"level_french.json"}},
    // The result screens, the map and the showroom opened with Hindi chosen.
    {"LevelCompleteInHindi", {"level_complete_hindi.json"}},
    {"LevelFailInHindi", {"level_fail_hindi.json"}},
    {"LevelSelectionInHindi", {"level_selection_hindi.json"}},
    {"TrainSelectionInHindi", {"train_selection_hindi.json"}},
    // A switch while the failure screen is open keeps the failure that happened.
    {"LevelFailFollowsASwitchAndKeepsItsFailure", {"level_fail_switch_spanish.json"}},
};

INSTANTIATE_TEST_SUITE_P(Chains, LocalizationScenario, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return info.param.name; });

}  // namespace
