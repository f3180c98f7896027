#pragma once
// Runs the game binary on a scenario file and reads the report it writes.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace app::scenario::test {

struct BinaryRun {
    int status = -1;         // as std::system returns it
    nlohmann::json report;   // discarded when the run wrote none

    // The binary's exit status; -1 when it did not exit by itself.
    int exitStatus() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// `<binary> scenario <file> [--data-dir <dataDir>] --out <report>` then `redirect` as the shell
// reads it (" 2>file", " >file 2>&1").
inline BinaryRun RunScenarioBinary(const std::string& binary, const std::filesystem::path& file,
                                   const std::filesystem::path& report, const std::string& redirect,
                                   const std::filesystem::path& dataDir = {}) {
    std::string cmd = binary + " scenario " + file.string();
    if (!dataDir.empty()) cmd += " --data-dir " + dataDir.string();
    cmd += " --out " + report.string() + redirect;
    BinaryRun run;
    run.status = std::system(cmd.c_str());
    std::ifstream in(report);
    run.report = nlohmann::json::parse(in, nullptr, false);
    return run;
}

// Whether a line of the report's log contains the text: among the latest lines, or among the
// texts counted over the whole run.
inline bool LogHas(const nlohmann::json& report, const std::string& text) {
    for (const char* list : {"log", "logCounts"})
        for (const nlohmann::json& line : report.value(list, nlohmann::json::array()))
            if (line.value("text", std::string()).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace app::scenario::test
