#include "engine/storage/player_prefs.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/storage/prefs_store.h"

namespace engine {
namespace {

PrefsStore& store() { return PrefsStore::Instance(); }

// Narrows a JSON number to a float; empty when it lies beyond the float range. Doubles just
// above FLT_MAX, up to the midpoint to 2^128, still round to FLT_MAX: FLT_MAX's own shortest
// form, 3.4028235e38, is one of them.
std::optional<float> toFloat(double d) {
    constexpr float kMax = std::numeric_limits<float>::max();
    if (!std::isfinite(d)) return static_cast<float>(d);
    if (std::fabs(d) >= 0x1.ffffffp+127) return std::nullopt;
    if (std::fabs(d) > kMax) return d > 0 ? kMax : -kMax;
    return static_cast<float>(d);
}

// The float's shortest decimal form, so a dump reads 0.1 rather than 0.10000000149011612.
// Going through a double can round differently from reading the decimal as a float directly
// (7.038531e-26 does), so such floats keep their exact double value instead.
double dumpedFloat(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    // The short form must come back as this very float both as a number and through the
    // JSON text a reader parses; otherwise keep the exact value.
    auto same = [value](std::optional<float> f) {
        return f && std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(value);
    };
    const nlohmann::json reread = nlohmann::json::parse(nlohmann::json(shortest).dump(), nullptr, false);
    if (!same(toFloat(shortest)) || !reread.is_number() || !same(toFloat(reread.get<double>()))) return value;
    return shortest;
}

std::optional<int> asInt(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

// Empty, with why set, for JSON that is none of the store's kinds.
std::optional<PrefValue> fromJson(const nlohmann::json& j, std::string& why) {
    if (j.is_number_integer()) {
        if (auto v = asInt(j)) return PrefValue(*v);
        why = "integer out of int range";
        return std::nullopt;
    }
    if (j.is_number_float()) {
        if (auto f = toFloat(j.get<double>())) return PrefValue(*f);
        why = "number out of float range";
        return std::nullopt;
    }
    if (j.is_string()) return PrefValue(j.get<std::string>());
    if (j.is_array()) {
        std::vector<int> ints;
        ints.reserve(j.size());
        for (const auto& element : j) {
            auto v = asInt(element);
            if (!v) {
                why = "array holds something other than ints";
                return std::nullopt;
            }
            ints.push_back(*v);
        }
        return PrefValue(std::move(ints));
    }
    why = std::string(j.type_name()) + " is not an int, float, string or int array";
    return std::nullopt;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dbPath) { return store().Open(dbPath); }
void PlayerPrefs::Close() { store().Close(); }
bool PlayerPrefs::IsOpen() { return store().IsOpen(); }
std::string PlayerPrefs::Notice() { return store().Notice(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return store().Get<int>(key).value_or(defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { store().Set(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return store().Get<float>(key).value_or(defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { store().Set(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    if (auto value = store().Get<std::string>(key)) return std::move(*value);
    return defaultValue;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { store().Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return store().Has(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { store().Delete(key); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }
void PlayerPrefs::Save() { store().Checkpoint(); }

nlohmann::json PlayerPrefs::Dump() {
    nlohmann::json out = nlohmann::json::object();  // an object keeps its keys sorted
    for (auto& [key, value] : store().Snapshot()) {
        switch (value.index()) {
            case 0:
                out[key] = std::get<int>(value);
                break;
            case 1:
                out[key] = dumpedFloat(std::get<float>(value));
                break;
            case 2:
                out[key] = std::move(std::get<std::string>(value));
                break;
            default:
                out[key] = std::get<std::vector<int>>(value);
                break;
        }
    }
    return out;
}

void PlayerPrefs::Load(const nlohmann::json& values) {
    if (!values.is_object()) {
        Debug::LogError(std::string("PlayerPrefs::Load: expected an object, got ") + values.type_name());
        return;
    }
    std::vector<PrefEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, j] : values.items()) {
        std::string why;
        if (auto value = fromJson(j, why))
            entries.emplace_back(key, std::move(*value));
        else
            Debug::LogError("PlayerPrefs::Load: skipped '" + key + "': " + why);
    }
    store().SetAll(std::move(entries));
}

}  // namespace engine
