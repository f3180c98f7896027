#pragma once
// The review's sentences: what each loss was and how each stop went, in the chosen language
// (the language table's RV_ texts) or, for the scenario report, in English.
#include <functional>
#include <string>

#include "game/level/review/run_record.h"

namespace game {

// The text of a key: the chosen language's, or the English given.
using RunWordLookup = std::function<std::string(const std::string& key, const std::string& english)>;
RunWordLookup ChosenLanguageWords();
RunWordLookup EnglishWords();

// "850 m", "1.2 km" (kilometres with `decimals` places).
std::string RunDistanceText(float metres, const RunWordLookup& words, int decimals = 1);
// "Horn zone at 1.2 km: silent, -100 XP".
std::string RunLossText(const RunRecord& record, const RunLoss& loss, const RunWordLookup& words);
// How a stop went: "8 m short of the mark", "on the mark", "missed".
std::string RunStopText(const RunRecord& record, size_t station, const RunWordLookup& words);
// How long the train stood there, "12 s", or empty for a station it did not stop at.
std::string RunDwellText(const RunRecord& record, size_t station, const RunWordLookup& words);
// "{0}" … "{3}" replaced by the arguments.
std::string RunFormat(std::string text, const std::string& a0, const std::string& a1 = {}, const std::string& a2 = {},
                      const std::string& a3 = {});

}  // namespace game
