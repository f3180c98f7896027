#pragma once
// JSON text from outside the program (files, options, stored strings) read and written without
// exceptions. Documents nested deeper than a limit are refused before anything is built from
// them: copying, printing and freeing a document each recurse once per level.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 200;
inline constexpr std::size_t kMaxJsonFileBytes = 32u << 20;

// Deepest nesting of arrays and objects in the text (text inside strings skipped); stops
// counting once it passes `limit`.
int JsonDepth(std::string_view text, int limit = kMaxJsonDepth);

// False with a one-line reason (where the text stops being JSON, or how deep it nests).
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth = kMaxJsonDepth);

// The whole file parsed; false with a one-line reason naming the file when it is missing, a
// folder, unreadable, larger than kMaxJsonFileBytes, not JSON or nested too deep.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& why, int maxDepth = kMaxJsonDepth);

// Text for a report or a log line: invalid UTF-8 in strings is replaced (U+FFFD), never thrown.
std::string DumpJson(const nlohmann::json& j, int indent = -1);

}  // namespace engine
