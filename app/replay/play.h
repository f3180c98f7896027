#pragma once
// `railrun replay FILE [--json] [--window]`: a recorded run played again.
#include <string>
#include <vector>

#include "app/runtime.h"

namespace app {

// args are the words after "replay"; returns the process exit status: 0 complete, 1 failed (as
// autoplay), 2 a file refused (not a replay, damaged, cut short, of another game version or
// level), 3 the run did not come out as recorded (or its window was closed).
int RunReplay(const RunOptions& options, const std::vector<std::string>& args);

}  // namespace app
