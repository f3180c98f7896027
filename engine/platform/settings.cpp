#include "engine/platform/settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/platform/json_text.h"

namespace engine {
namespace {
nlohmann::json& root() {
    static nlohmann::json j = nlohmann::json::object();
    return j;
}

std::vector<std::string> split(const std::string& key) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        parts.push_back(key.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// A setting of the wrong kind falls back to its default with one line in the log, once per key
// and run, since most settings are read every time they are used.
struct Warned {
    std::mutex mutex;
    std::set<std::string> keys;
};
Warned& warned() {
    static Warned w;
    return w;
}
void forgetWarnings() {
    std::lock_guard lock(warned().mutex);
    warned().keys.clear();
}
void warnOnce(const std::string& key, const std::string& text) {
    {
        std::lock_guard lock(warned().mutex);
        if (!warned().keys.insert(key).second) return;
    }
    Debug::LogError("Settings: " + text);
}

std::string shown(const nlohmann::json& j) {
    std::string text = DumpJson(j);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

const nlohmann::json* find(const std::string& key) {
    const nlohmann::json* node = &root();
    std::string path;
    for (auto& part : split(key)) {
        if (!node->is_object()) {
            warnOnce(path, path + " is " + shown(*node) + ", not a group of settings; " + key + " and its neighbours use their defaults");
            return nullptr;
        }
        path += (path.empty() ? "" : ".") + part;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

void mergeInto(nlohmann::json& dst, const nlohmann::json& src) {
    for (auto it = src.begin(); it != src.end(); ++it) {
        if (it.value().is_object() && dst.contains(it.key()) && dst[it.key()].is_object())
            mergeInto(dst[it.key()], it.value());
        else
            dst[it.key()] = it.value();
    }
}

std::string& contentDir() {
    static std::string dir;
    return dir;
}
}  // namespace

bool Settings::LoadFile(const std::string& path) {
    nlohmann::json j;
    std::string why;
    if (!ReadJsonFile(path, j, why)) {
        Debug::LogError("Settings file cannot be used: " + why);
        return false;
    }
    if (!j.is_object()) {
        Debug::LogError("Settings file is not a JSON object: " + path);
        return false;
    }
    root() = std::move(j);
    forgetWarnings();
    return true;
}

void Settings::Merge(const nlohmann::json& overrides) {
    if (!overrides.is_object()) return;
    // Dotted keys at the top level are paths, so {"hub.probeUrl": x} and {"hub": {"probeUrl": x}} agree.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.key().find('.') != std::string::npos) Set(it.key(), it.value());
        else if (it.value().is_object() && root().contains(it.key()) && root()[it.key()].is_object())
            mergeInto(root()[it.key()], it.value());
        else root()[it.key()] = it.value();
    }
}

bool Settings::ApplyAssignment(const std::string& assignment) {
    auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        Debug::LogError("--set wants key=value, got: " + assignment);
        return false;
    }
    std::string key = assignment.substr(0, eq);
    std::string text = assignment.substr(eq + 1);
    if (key.front() == '.' || key.back() == '.' || key.find("..") != std::string::npos) {
        Debug::LogError("--set " + key + ": a key is names joined by single dots");
        return false;
    }
    if (JsonDepth(text) > kMaxJsonDepth) {
        Debug::LogError("--set " + key + ": the value is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    Set(key, value);
    return true;
}

void Settings::Set(const std::string& key, const nlohmann::json& value) {
    nlohmann::json* node = &root();
    auto parts = split(key);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        nlohmann::json& next = (*node)[parts[i]];
        if (!next.is_object()) next = nlohmann::json::object();
        node = &next;
    }
    (*node)[parts.back()] = value;
}

bool Settings::Has(const std::string& key) { return find(key) != nullptr; }

nlohmann::json Settings::Get(const std::string& key, const nlohmann::json& fallback) {
    const nlohmann::json* j = find(key);
    return j ? *j : fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    const nlohmann::json* j = find(key);
    if (!j) return fallback;
    if (j->is_string()) return j->get<std::string>();
    warnOnce(key, key + " is " + shown(*j) + ", not text; using \"" + fallback + "\"");
    return fallback;
}

int Settings::GetInt(const std::string& key, int fallback) {
    const nlohmann::json* j = find(key);
    if (!j) return fallback;
    if (!j->is_number()) {
        warnOnce(key, key + " is " + shown(*j) + ", not a number; using " + std::to_string(fallback));
        return fallback;
    }
    const double d = j->get<double>();
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) {
        warnOnce(key, key + " is " + shown(*j) + ", beyond a whole number's range; using " + std::to_string(fallback));
        return fallback;
    }
    return int(d);
}

float Settings::GetFloat(const std::string& key, float fallback) {
    const nlohmann::json* j = find(key);
    if (!j) return fallback;
    if (!j->is_number()) {
        warnOnce(key, key + " is " + shown(*j) + ", not a number; using " + shown(fallback));
        return fallback;
    }
    const double d = j->get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
        warnOnce(key, key + " is " + shown(*j) + ", beyond a number's range; using " + shown(fallback));
        return fallback;
    }
    return float(d);
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    const nlohmann::json* j = find(key);
    if (!j) return fallback;
    if (j->is_boolean()) return j->get<bool>();
    if (j->is_number()) return j->get<double>() != 0;
    warnOnce(key, key + " is " + shown(*j) + ", not true or false; using " + (fallback ? "true" : "false"));
    return fallback;
}

const nlohmann::json& Settings::All() { return root(); }
void Settings::Clear() {
    root() = nlohmann::json::object();
    forgetWarnings();
}

std::string CheckoutContentFolder() { return std::string(RAILRUN_SOURCE_DIR) + "/content"; }

std::string ContentFolder() {
    if (!contentDir().empty()) return contentDir();
    if (const char* env = std::getenv("RAILRUN_CONTENT_DIR"); env && *env) return env;
    return CheckoutContentFolder();
}

void SetContentFolder(const std::string& dir) { contentDir() = dir; }

}  // namespace engine
