#pragma once
// The engine's logs: normal and error lines go to standard error, to the log file in the data
// folder (once one is opened) and to every listener (the scenario report). Debug lines (the
// developer's traces: "Breking On" while the brake is held, "Doooor") go to the file and the
// listeners too, but to standard error only when verbose.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct LogLine {
    double t = 0;        // unscaled seconds since the run started
    bool error = false;
    bool debug = false;  // a developer's trace, below normal lines
    std::string text;
};

namespace Debug {
void Log(std::string_view text);
void LogError(std::string_view text);
void LogDebug(std::string_view text);

// Opens (appends to) the log file; lines written before are not repeated there.
void OpenLogFile(const std::string& path);
void CloseLogFile();
// Quiets standard error (tests); the file and listeners still receive lines.
void SetEchoToStderr(bool on);
// Debug lines on standard error too (--verbose, the setting log.verbose).
void SetVerbose(bool on);

using Listener = std::function<void(const LogLine&)>;
// Returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);
}  // namespace Debug

}  // namespace engine
