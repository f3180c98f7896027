#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine::Debug {
namespace {
struct LogState {
    std::mutex mutex;  // SDK stand-ins may log from their own threads
    std::FILE* file = nullptr;
    bool echo = true;
    bool verbose = false;
    int nextId = 1;
    std::vector<std::pair<int, Listener>> listeners;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
LogState& state() {
    static LogState s;
    return s;
}

enum class Level { Debug, Normal, Error };

void write(std::string_view text, Level level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    LogLine line;
    line.t = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    line.error = level == Level::Error;
    line.debug = level == Level::Debug;
    line.text.assign(text);
    const char* prefix = level == Level::Error ? "error: " : level == Level::Debug ? "debug: " : "";
    if (s.echo && (level != Level::Debug || s.verbose))
        std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix, int(text.size()), text.data());
        std::fflush(s.file);
    }
    for (auto& [id, l] : s.listeners) l(line);
}
}  // namespace

void Log(std::string_view text) { write(text, Level::Normal); }
void LogError(std::string_view text) { write(text, Level::Error); }
void LogDebug(std::string_view text) { write(text, Level::Debug); }

void OpenLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
}

void CloseLogFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void SetEchoToStderr(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

void SetVerbose(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.verbose = on;
}

int AddListener(Listener listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace engine::Debug
