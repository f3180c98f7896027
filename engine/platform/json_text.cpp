/*
 * Turns text or a whole file into a JSON document, and a document back into text. ReadJsonFile
 * loads the bytes and passes them to ParseJson, which has JsonDepth measure the raw text before
 * the parser builds anything. A step that fails returns false with its reason in `why`, and
 * ReadJsonFile names the path in that reason.
 */
#include "engine/platform/json_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {

// One pass over the bytes, without parsing: [{"a":"]["}] gives 2, because brackets inside the
// string do not count. An unmatched closer leaves the depth at 0, and malformed text is left for
// the parser to refuse.
int JsonDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // `deepest` moves only when `depth` sets a new maximum, so with a limit of 200 the
            // scan ends at the 201st open level and returns 201.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth) {
    if (JsonDepth(text, maxDepth) > maxDepth) {
        why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        // A parse error throws before the assignment, so `out` keeps its earlier value on failure.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message carries the byte where the text stops being JSON.
        why = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& why, int maxDepth) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        why = "cannot read " + path + ": there is no such file";
        return false;
    }
    if (fs::is_directory(status)) {
        why = path + " is a folder, not a file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    std::size_t n;
    bool tooBig = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Tested before appending, so `text` never grows past the cap; exactly 33554432 bytes
        // still pass.
        if (text.size() + n > kMaxJsonFileBytes) {
            tooBig = true;
            break;
        }
        text.append(buffer, n);
    }
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(f);
    if (tooBig) {
        why = path + " is larger than " + std::to_string(kMaxJsonFileBytes >> 20) + " MB";
        return false;
    }
    if (failed) {
        why = "cannot read " + path + ": " + std::strerror(error);
        return false;
    }
    if (!ParseJson(text, out, why, maxDepth)) {
        why = path + " is " + why;
        return false;
    }
    return true;
}

std::string DumpJson(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
