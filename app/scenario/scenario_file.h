#pragma once
// A scenario file read and checked before anything runs: the whole file parsed (refused when it
// is not a file, too big, not JSON or nested too deep) and each top-level key of the kind the
// runner reads it as, so a typo is a one-line reason and exit status 2, never a crash.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace app::scenario {

// The top-level keys of a parsed file; false with a reason naming the first key that is wrong.
bool CheckScenario(const nlohmann::json& file, std::string& why);
// Text already in memory (the fuzz target) through the same checks.
bool ParseScenario(std::string_view text, nlohmann::json& out, std::string& why);
// The file at `path`; the reason names it.
bool LoadScenarioFile(const std::string& path, nlohmann::json& out, std::string& why);

}  // namespace app::scenario
