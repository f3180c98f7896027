#include "engine/platform/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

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

const nlohmann::json* find(const std::string& key) {
    const nlohmann::json* node = &root();
    for (auto& part : split(key)) {
        if (!node->is_object()) return nullptr;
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
    std::ifstream in(path);
    if (!in) {
        Debug::LogError("Settings file not found: " + path);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("Settings file is not a JSON object: " + path);
        return false;
    }
    root() = std::move(j);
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
    return j && j->is_string() ? j->get<std::string>() : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) {
    const nlohmann::json* j = find(key);
    return j && j->is_number() ? int(j->get<double>()) : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) {
    const nlohmann::json* j = find(key);
    return j && j->is_number() ? j->get<float>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    const nlohmann::json* j = find(key);
    if (!j) return fallback;
    if (j->is_boolean()) return j->get<bool>();
    if (j->is_number()) return j->get<double>() != 0;
    return fallback;
}

const nlohmann::json& Settings::All() { return root(); }
void Settings::Clear() { root() = nlohmann::json::object(); }

std::string CheckoutContentFolder() { return std::string(RAILRUN_SOURCE_DIR) + "/content"; }

std::string ContentFolder() {
    if (!contentDir().empty()) return contentDir();
    if (const char* env = std::getenv("RAILRUN_CONTENT_DIR"); env && *env) return env;
    return CheckoutContentFolder();
}

void SetContentFolder(const std::string& dir) { contentDir() = dir; }

}  // namespace engine
