#pragma once
// The values a scene editor would hold (product name, identifiers, endpoints, SDK ids, prices,
// stand-in behaviour), from content/settings.json, a --settings file and --set overrides.
// Keys are dotted paths into the JSON object: "app.productName", "hub.probeUrl".
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Settings {
public:
    // Replaces everything with the file's object. False (with an error log line) when the file
    // is missing or not a JSON object; the settings are then left as they were.
    static bool LoadFile(const std::string& path);
    // Merges an object over the current values, key by key.
    static void Merge(const nlohmann::json& overrides);
    // "key=value": the value is read as JSON when it parses (numbers, true, quoted text),
    // otherwise taken as plain text.
    static bool ApplyAssignment(const std::string& assignment);
    static void Set(const std::string& dottedKey, const nlohmann::json& value);

    static bool Has(const std::string& dottedKey);
    static nlohmann::json Get(const std::string& dottedKey, const nlohmann::json& fallback = nullptr);
    static std::string GetString(const std::string& dottedKey, const std::string& fallback = "");
    static int GetInt(const std::string& dottedKey, int fallback = 0);
    static float GetFloat(const std::string& dottedKey, float fallback = 0);
    static bool GetBool(const std::string& dottedKey, bool fallback = false);
    static const nlohmann::json& All();
    static void Clear();
};

// Where the shipped content lives (settings, levels, language table).
std::string ContentFolder();
// The content folder of the checkout this binary was built from.
std::string CheckoutContentFolder();
void SetContentFolder(const std::string& dir);

}  // namespace engine
