#include "framework/services/server_config.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace framework {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// Reads the known keys of one JSON object into a record; the first value of the wrong kind
// stops it with a message naming the key's path.
class Reader {
public:
    std::string error;

    bool ok() const { return error.empty(); }

    // The value of `key` when it is present and not null.
    const Json* member(const Json& object, const char* key) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    void fail(const std::string& path, const char* expected) {
        if (error.empty()) error = path + ": expected " + expected;
    }

    void text(const Json& o, const char* key, const std::string& path, std::string& out) {
        if (const Json* v = member(o, key)) {
            if (v->is_string()) out = v->get<std::string>();
            else fail(path + key, "text");
        }
    }

    void flag(const Json& o, const char* key, const std::string& path, bool& out) {
        if (const Json* v = member(o, key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else fail(path + key, "true or false");
        }
    }

    bool int32(const Json& v, std::int32_t& out) {
        if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            if (n > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return false;
            out = std::int32_t(n);
            return true;
        }
        if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                return false;
            out = std::int32_t(n);
            return true;
        }
        return false;
    }

    void integer(const Json& o, const char* key, const std::string& path, int& out) {
        if (const Json* v = member(o, key)) {
            std::int32_t n = 0;
            if (int32(*v, n)) out = n;
            else fail(path + key, "a 32-bit integer");
        }
    }

    void real(const Json& o, const char* key, const std::string& path, float& out) {
        if (const Json* v = member(o, key)) {
            const double d = v->is_number() ? v->get<double>() : NAN;
            if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max())) out = float(d);
            else fail(path + key, "a number");
        }
    }

    template <typename Enum>
    void enumeration(const Json& o, const char* key, const std::string& path, Enum& out) {
        int n = int(out);
        integer(o, key, path, n);
        out = Enum(n);
    }

    template <typename Item, typename ReadItem>
    void list(const Json& o, const char* key, const std::string& path, std::vector<Item>& out, const char* expected,
              ReadItem readItem) {
        const Json* v = member(o, key);
        if (!v) return;
        if (!v->is_array()) return fail(path + key, "a list");
        std::vector<Item> items;
        items.reserve(v->size());
        for (const Json& e : *v) {
            Item item{};
            if (!readItem(e, item)) return fail(path + key, expected);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }

    void texts(const Json& o, const char* key, const std::string& path, std::vector<std::string>& out) {
        list(o, key, path, out, "a list of texts", [](const Json& e, std::string& s) {
            if (!e.is_string()) return false;
            s = e.get<std::string>();
            return true;
        });
    }

    void ints(const Json& o, const char* key, const std::string& path, std::vector<int>& out) {
        list(o, key, path, out, "a list of 32-bit integers", [this](const Json& e, int& n) {
            std::int32_t v = 0;
            if (!int32(e, v)) return false;
            n = v;
            return true;
        });
    }

    void sources(const Json& o, const char* key, const std::string& path, std::vector<ADS>& out) {
        list(o, key, path, out, "a list of ad source numbers", [this](const Json& e, ADS& a) {
            std::int32_t v = 0;
            if (!int32(e, v)) return false;
            a = ADS(v);
            return true;
        });
    }

    // A nested record: absent leaves it as it is, anything but an object is an error.
    template <typename ReadFields>
    void nested(const Json& o, const char* key, const std::string& path, ReadFields readFields) {
        const Json* v = member(o, key);
        if (!v) return;
        if (!v->is_object()) return fail(path + key, "an object");
        readFields(*v, path + key + ".");
    }
};

template <typename Record, typename ReadFields>
ConfigParse<Record> parse(std::string_view text, ReadFields readFields) {
    ConfigParse<Record> result;
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        result.error = "not JSON";
        return result;
    }
    if (!j.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    Reader r;
    readFields(r, j, result.record);
    if (!r.ok()) {
        result.error = r.error;
        result.record = Record{};
        return result;
    }
    result.usePackagedCopy = false;
    return result;
}

Ordered intsJson(const std::vector<int>& v) { return Ordered(v); }

Ordered sourcesJson(const std::vector<ADS>& v) {
    Ordered a = Ordered::array();
    for (ADS s : v) a.push_back(std::int32_t(s));
    return a;
}

}  // namespace

ConfigParse<CommonData> ParseCommonData(std::string_view text) {
    return parse<CommonData>(text, [](Reader& r, const Json& j, CommonData& c) {
        r.nested(j, "MenuAd", "", [&](const Json& o, const std::string& p) {
            r.texts(o, "excludeMenuAds", p, c.MenuAd.excludeMenuAds);
            r.nested(o, "HalvexAd", p, [&](const Json& h, const std::string& hp) {
                r.text(h, "Landscape_Link", hp, c.MenuAd.HalvexAd.Landscape_Link);
                r.text(h, "Portrait_Link", hp, c.MenuAd.HalvexAd.Portrait_Link);
                r.text(h, "PackageName", hp, c.MenuAd.HalvexAd.PackageName);
            });
        });
        r.nested(j, "ExitPage", "", [&](const Json& o, const std::string& p) {
            r.text(o, "Landscape_Link", p, c.ExitPage.Landscape_Link);
            r.text(o, "Portrait_Link", p, c.ExitPage.Portrait_Link);
        });
        r.text(j, "MoreGames", "", c.MoreGames);
        r.nested(j, "MiniMoreGames", "", [&](const Json& o, const std::string& p) {
            r.text(o, "folderLocation", p, c.MiniMoreGames.folderLocation);
            r.texts(o, "miniGamesPkg", p, c.MiniMoreGames.miniGamesPkg);
        });
    });
}

ConfigParse<BaseData> ParseBaseData(std::string_view text) {
    auto result = parse<BaseData>(text, [](Reader& r, const Json& j, BaseData& b) {
        r.enumeration(j, "InterstitialAdsShowingType", "", b.InterstitialAdsShowingType);
        r.enumeration(j, "RewardedAdsShowingType", "", b.RewardedAdsShowingType);
        r.integer(j, "BackupRotationalInterstitialAdsCount", "", b.BackupRotationalInterstitialAdsCount);
        r.integer(j, "BackupRotationalRewardedAdsCount", "", b.BackupRotationalRewardedAdsCount);
        r.sources(j, "MenuAds", "", b.MenuAds);
        r.sources(j, "VideoAds", "", b.VideoAds);
        r.sources(j, "RewardVideoAds", "", b.RewardVideoAds);
        r.sources(j, "InterstitialAds", "", b.InterstitialAds);
        r.nested(j, "Share", "", [&](const Json& o, const std::string& p) {
            r.text(o, "FacebookShare", p, b.Share.FacebookShare);
            r.text(o, "WhatsAppShare", p, b.Share.WhatsAppShare);
            r.text(o, "TwitterShare", p, b.Share.TwitterShare);
        });
        r.nested(j, "RatePopUp", "", [&](const Json& o, const std::string& p) {
            r.flag(o, "isEnabled", p, b.RatePopUp.isEnabled);
            r.ints(o, "levelNumbers", p, b.RatePopUp.levelNumbers);
            r.text(o, "message", p, b.RatePopUp.message);
            r.integer(o, "Coins", p, b.RatePopUp.Coins);
        });
        r.nested(j, "SharePopUp", "", [&](const Json& o, const std::string& p) {
            r.ints(o, "levelNumbers", p, b.SharePopUp.levelNumbers);
            r.text(o, "message", p, b.SharePopUp.message);
            r.integer(o, "Coins", p, b.SharePopUp.Coins);
        });
        r.nested(j, "AdsDelay", "", [&](const Json& o, const std::string& p) {
            r.real(o, "AdToAdDelay", p, b.AdsDelay.AdToAdDelay);
            r.real(o, "LevelCompletedDelay", p, b.AdsDelay.LevelCompletedDelay);
            r.real(o, "LevelFailedDelay", p, b.AdsDelay.LevelFailedDelay);
        });
        r.flag(j, "isBannerAdAvailable", "", b.isBannerAdAvailable);
        r.flag(j, "isMiniBannerAdAvailable", "", b.isMiniBannerAdAvailable);
        r.nested(j, "version", "", [&](const Json& o, const std::string& p) {
            r.text(o, "armv7", p, b.version.armv7);
            r.text(o, "x86", p, b.version.x86);
        });
    });
    // Start-up picks its path from the first start-up ad source; without one it would read
    // past the end of the list.
    if (!result.usePackagedCopy && result.record.MenuAds.empty()) {
        result.usePackagedCopy = true;
        result.record = BaseData{};
        result.error = "MenuAds: expected at least one start-up ad source";
    }
    return result;
}

void ResolveRelativeLinks(CommonData& c, const std::string& base) {
    std::string origin = base;
    while (!origin.empty() && origin.back() == '/') origin.pop_back();
    // "//host/path" names another server without a scheme: not a path on this one.
    auto resolve = [&origin](std::string& link) {
        if (link.size() >= 1 && link[0] == '/' && link.rfind("//", 0) != 0) link = origin + link;
    };
    resolve(c.MenuAd.HalvexAd.Landscape_Link);
    resolve(c.MenuAd.HalvexAd.Portrait_Link);
    resolve(c.ExitPage.Landscape_Link);
    resolve(c.ExitPage.Portrait_Link);
    resolve(c.MiniMoreGames.folderLocation);
}

std::string ToJsonText(const CommonData& c) {
    Ordered j;
    j["MenuAd"]["excludeMenuAds"] = c.MenuAd.excludeMenuAds;
    j["MenuAd"]["HalvexAd"]["Landscape_Link"] = c.MenuAd.HalvexAd.Landscape_Link;
    j["MenuAd"]["HalvexAd"]["Portrait_Link"] = c.MenuAd.HalvexAd.Portrait_Link;
    j["MenuAd"]["HalvexAd"]["PackageName"] = c.MenuAd.HalvexAd.PackageName;
    j["ExitPage"]["Landscape_Link"] = c.ExitPage.Landscape_Link;
    j["ExitPage"]["Portrait_Link"] = c.ExitPage.Portrait_Link;
    j["MoreGames"] = c.MoreGames;
    j["MiniMoreGames"]["folderLocation"] = c.MiniMoreGames.folderLocation;
    j["MiniMoreGames"]["miniGamesPkg"] = c.MiniMoreGames.miniGamesPkg;
    return j.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

std::string ToJsonText(const BaseData& b) {
    Ordered j;
    j["InterstitialAdsShowingType"] = std::int32_t(b.InterstitialAdsShowingType);
    j["RewardedAdsShowingType"] = std::int32_t(b.RewardedAdsShowingType);
    j["BackupRotationalInterstitialAdsCount"] = b.BackupRotationalInterstitialAdsCount;
    j["BackupRotationalRewardedAdsCount"] = b.BackupRotationalRewardedAdsCount;
    j["MenuAds"] = sourcesJson(b.MenuAds);
    j["VideoAds"] = sourcesJson(b.VideoAds);
    j["RewardVideoAds"] = sourcesJson(b.RewardVideoAds);
    j["InterstitialAds"] = sourcesJson(b.InterstitialAds);
    j["Share"]["FacebookShare"] = b.Share.FacebookShare;
    j["Share"]["WhatsAppShare"] = b.Share.WhatsAppShare;
    j["Share"]["TwitterShare"] = b.Share.TwitterShare;
    j["RatePopUp"]["isEnabled"] = b.RatePopUp.isEnabled;
    j["RatePopUp"]["levelNumbers"] = intsJson(b.RatePopUp.levelNumbers);
    j["RatePopUp"]["message"] = b.RatePopUp.message;
    j["RatePopUp"]["Coins"] = b.RatePopUp.Coins;
    j["SharePopUp"]["levelNumbers"] = intsJson(b.SharePopUp.levelNumbers);
    j["SharePopUp"]["message"] = b.SharePopUp.message;
    j["SharePopUp"]["Coins"] = b.SharePopUp.Coins;
    j["AdsDelay"]["AdToAdDelay"] = b.AdsDelay.AdToAdDelay;
    j["AdsDelay"]["LevelCompletedDelay"] = b.AdsDelay.LevelCompletedDelay;
    j["AdsDelay"]["LevelFailedDelay"] = b.AdsDelay.LevelFailedDelay;
    j["isBannerAdAvailable"] = b.isBannerAdAvailable;
    j["isMiniBannerAdAvailable"] = b.isMiniBannerAdAvailable;
    j["version"]["armv7"] = b.version.armv7;
    j["version"]["x86"] = b.version.x86;
    return j.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

}  // namespace framework
