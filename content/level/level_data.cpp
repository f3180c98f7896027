/*
 * Turns a level's JSON into a checked LevelData, or into a message that names the first fault by
 * its path in the file. LoadLevel works out the path for a level number, LoadLevelFile reads the
 * JSON there and ParseLevel walks it with Reader objects, a nested one for each inner object. The
 * readers share one message string, and once it holds text the later reads do nothing. Single
 * fields are read first; rules that span the level, such as the stop count, the length of line and
 * the siding names, come last. The caller's LevelData is replaced only after all of them have
 * passed.
 */
#include "content/level/level_data.h"

#include <cmath>
#include <set>
#include <sstream>

#include "engine/platform/json_text.h"
#include "engine/platform/settings.h"

namespace content {
namespace {

using nlohmann::json;

// Limits well above any level a designer lays out, so a broken or hostile file cannot make the
// builder, the autopilot or the frame loop do unbounded work.
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxTitle = 120;
// Holds for each list of names on its own, so a track customizer may have 32 names to disable and
// another 32 to enable.
constexpr std::size_t kMaxNames = 32;
// A junction counts as one item however many pieces its branches hold.
constexpr std::size_t kMaxTrackItems = 200;
// Counted for each branch, so one junction can bring up to 100 pieces.
constexpr std::size_t kMaxBranchPieces = 50;
constexpr std::size_t kMaxStations = 40;
// Applied to each list separately: 200 speed signs and 200 checkpoints may stand in one level.
constexpr std::size_t kMaxAlongLine = 200;  // signs and checkpoints
constexpr std::size_t kMaxZones = 50;       // horn zones, signals, save points, cameras, customizers
constexpr std::size_t kMaxFuelStops = 20;
constexpr std::size_t kMaxHelps = 40;
constexpr std::size_t kMaxCars = 6;

// Reads typed values out of one JSON object, remembering the first fault with the key's path.
class Reader {
public:
    // An empty path marks the root object. A value that is not an object is a fault at once, so
    // callers test ok() before they hand the new reader on.
    Reader(const json& j, std::string path, std::string& why) : j_(j), path_(std::move(path)), why_(why) {
        if (!j_.is_object()) fail(path_.empty() ? "the level must be a JSON object" : path_ + " must be an object");
    }

    // The message doubles as the state: an empty one means no fault so far, in this reader or in
    // any other that shares it.
    bool ok() const { return why_.empty(); }
    const std::string& path() const { return path_; }
    // Builds the path shown in messages, such as "stations[2].name"; at the root it is the bare
    // key.
    std::string key(const std::string& k) const { return path_.empty() ? k : path_ + "." + k; }
    // False for a value that is not an object, so asking for a key needs no check of the type
    // first.
    bool has(const std::string& k) const { return j_.is_object() && j_.contains(k); }
    // The key must exist, since the JSON library throws for a missing one; callers ask has()
    // first.
    const json& at(const std::string& k) const { return j_.at(k); }

    // Later faults are dropped, because they are often mere results of the first. It returns
    // nothing, which lets the readers leave with "return fail(...)".
    void fail(const std::string& message) {
        if (why_.empty()) why_ = message;
    }

    // Reads a number within lo and hi, both ends included. When an optional key is absent, out
    // keeps the value it came with, so the defaults are those of the data structs.
    template <class T>
    void number(const std::string& k, T& out, bool required, double lo, double hi) {
        if (!ok()) return;
        if (!has(k)) {
            if (required) fail(key(k) + " is missing");
            return;
        }
        const json& v = j_.at(k);
        if (!v.is_number()) return fail(key(k) + " must be a number");
        if constexpr (std::is_integral_v<T>) {
            // A number written with a decimal point is refused for a whole-number field, even
            // 12.0.
            if (!v.is_number_integer()) return fail(key(k) + " must be a whole number");
        }
        // The range is tested on the double, before the cast, so a value too large for T is
        // reported and never converted.
        const double d = v.get<double>();
        if (d < lo || d > hi) {
            std::ostringstream s;
            s << key(k) << " must be between " << lo << " and " << hi << " (is " << d << ")";
            return fail(s.str());
        }
        out = static_cast<T>(d);
    }

    void boolean(const std::string& k, bool& out) {
        if (!ok() || !has(k)) return;
        if (!j_.at(k).is_boolean()) return fail(key(k) + " must be true or false");
        out = j_.at(k).get<bool>();
    }

    // The limit counts bytes, not characters: a letter outside ASCII takes two or more in UTF-8.
    void text(const std::string& k, std::string& out, bool required = false, std::size_t maxBytes = kMaxName) {
        if (!ok()) return;
        if (!has(k)) {
            if (required) fail(key(k) + " is missing");
            return;
        }
        if (!j_.at(k).is_string()) return fail(key(k) + " must be text");
        const std::string& value = j_.at(k).get_ref<const std::string&>();
        if (value.size() > maxBytes) return fail(key(k) + " must be at most " + std::to_string(maxBytes) + " bytes long");
        out = value;
    }

    // There is no "required" flag here. A caller that needs the key must test for it, as
    // readJunction does for "route".
    void side(const std::string& k, bool& left) {
        if (!ok() || !has(k)) return;
        const json& v = j_.at(k);
        if (!v.is_string() || (v != "left" && v != "right")) return fail(key(k) + " must be \"left\" or \"right\"");
        left = v == "left";
    }

    // Reads a list of exactly N numbers. Elements are stored as they pass, so a fault at the third
    // leaves the first two written; ParseLevel drops the whole level in that case.
    template <int N>
    void vec(const std::string& k, glm::vec<N, float>& out, double lo, double hi) {
        if (!ok() || !has(k)) return;
        const json& v = j_.at(k);
        std::ostringstream what;
        what << key(k) << " must be a list of " << N << " numbers from " << lo << " to " << hi;
        if (!v.is_array() || v.size() != N) return fail(what.str());
        for (int i = 0; i < N; ++i) {
            // The range test is written as a negation so that a value which is not a number,
            // failing both comparisons, is refused too.
            if (!v[i].is_number() || !(v[i].get<double>() >= lo && v[i].get<double>() <= hi)) return fail(what.str());
            out[i] = v[i].get<float>();
        }
    }

    // Appends to out and does not clear it first, so out should come in empty.
    void texts(const std::string& k, std::vector<std::string>& out) {
        if (!ok() || !has(k)) return;
        const json& v = j_.at(k);
        if (!v.is_array()) return fail(key(k) + " must be a list of names");
        if (v.size() > kMaxNames) return fail(key(k) + " must hold at most " + std::to_string(kMaxNames) + " names");
        for (const json& e : v) {
            if (!e.is_string() || e.get_ref<const std::string&>().size() > kMaxName)
                return fail(key(k) + " must be a list of names of at most " + std::to_string(kMaxName) + " bytes");
            out.push_back(e.get<std::string>());
        }
    }

    // Each element of a list of objects, read by `fn` with its own reader; at most `most` of them.
    template <class Fn>
    void list(const std::string& k, std::size_t most, Fn fn) {
        // An absent list is no fault and leaves the target empty; callers that need one check for
        // the key themselves.
        if (!ok() || !has(k)) return;
        const json& v = j_.at(k);
        if (!v.is_array()) return fail(key(k) + " must be a list");
        if (v.size() > most)
            return fail(key(k) + " holds " + std::to_string(v.size()) + " entries, more than the " + std::to_string(most) +
                        " a level may have");
        // The loop ends at the first faulty element. The index counts from 0, so "track[0]" in a
        // message is the first entry.
        for (size_t i = 0; i < v.size() && ok(); ++i) {
            Reader item(v[i], key(k) + "[" + std::to_string(i) + "]", why_);
            if (item.ok()) fn(item);
        }
    }

    // Only the keys listed: a misspelt key would otherwise be skipped without a word.
    void known(std::initializer_list<const char*> keys) {
        if (!ok() || !j_.is_object()) return;
        std::set<std::string> allowed(keys.begin(), keys.end());
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!allowed.count(it.key())) return fail(key(it.key()) + " is not a known key");
    }

private:
    // Only references are kept: the JSON value and the message string must outlive the reader.
    const json& j_;
    std::string path_;
    std::string& why_;
};

// The greatest distance in metres, used for a placement, for one piece and for the line as a
// whole.
constexpr double kFar = 100000;

// Shared by everything that stands along the line. It does not call known(), as the object has
// other keys too, so each caller must list "at" and "siding" among its own.
void readPlacement(Reader& r, Placement& p) {
    r.number("at", p.at, true, 0, kFar);
    r.text("siding", p.siding);
}

// The key present decides the kind. An object with both "straight" and "arc" is taken as a
// straight, and known() then refuses "arc".
void readPiece(Reader& r, TrackPiece& p) {
    if (r.has("straight")) {
        p.kind = TrackPiece::Kind::Straight;
        r.number("straight", p.length, true, 1, kFar);
        r.known({"straight"});
    } else if (r.has("arc")) {
        p.kind = TrackPiece::Kind::Arc;
        r.number("arc", p.radius, true, 30, kFar);
        r.number("angle", p.angle, true, -180, 180);
        // The range of -180 to 180 includes 0, but an arc of 0 degrees would have no length, so it
        // is ruled out separately.
        if (r.ok() && p.angle == 0) r.fail(r.key("angle") + " must not be 0");
        r.known({"arc", "angle"});
    } else {
        r.fail(r.path() + " must be {\"straight\": metres}, {\"arc\": radius, \"angle\": degrees} or {\"junction\": {...}}");
    }
}

// Reads one branch of a junction. Pieces go through readPiece, which accepts only straights and
// arcs, so a branch cannot hold a further junction.
void readPieces(Reader& r, const std::string& k, std::vector<TrackPiece>& out, bool required) {
    if (required && !r.has(k)) return r.fail(r.key(k) + " is missing");
    r.list(k, kMaxBranchPieces, [&](Reader& item) {
        TrackPiece p;
        readPiece(item, p);
        out.push_back(p);
    });
}

// Reads the switch and both of its branches. "default" may be left out, while "name", "route",
// "left" and "right" must be given.
void readJunction(Reader& r, JunctionData& j) {
    r.known({"name", "default", "route", "triggerBefore", "indicatorBefore", "resetAfter", "left", "right"});
    r.text("name", j.name, true);
    r.side("default", j.defaultLeft);
    if (!r.has("route")) r.fail(r.key("route") + " is missing");
    r.side("route", j.routeLeft);
    r.number("triggerBefore", j.triggerBefore, false, 5, 500);
    r.number("indicatorBefore", j.indicatorBefore, false, 10, 2000);
    r.number("resetAfter", j.resetAfter, false, 10, 2000);
    readPieces(r, "left", j.left, true);
    readPieces(r, "right", j.right, true);
    // An empty list gets past the check for a missing key, so the branches are tested for content
    // here.
    if (r.ok() && (j.left.empty() || j.right.empty())) r.fail(r.path() + " needs pieces on both branches");
}

}  // namespace

bool ParseLevel(const json& j, LevelData& out, std::string& why) {
    // Text left over from an earlier call would count as a fault and make every read below skip
    // its work.
    why.clear();
    LevelData d;
    Reader r(j, "", why);
    // A new key must be added to this list as well as read below, or files that use it are
    // refused.
    r.known({"level", "title", "TotalTime", "TotalStops", "maxXP", "reward", "track", "overrun", "stations",
             "speedSigns", "checkpoints", "hornZones", "signals", "fuelStops", "savePoints", "spotCameras", "helps",
             "trackCustomizers", "scenery"});
    r.number("level", d.level, true, 1, 1000);
    r.text("title", d.title, false, kMaxTitle);
    r.number("TotalTime", d.TotalTime, true, 1, 36000);
    r.number("TotalStops", d.TotalStops, true, 1, 100);
    // Three stars at maxXP, one at a third of it: below 3 the thresholds would vanish.
    r.number("maxXP", d.maxXP, true, 3, 1000000);
    r.number("reward", d.reward, true, 0, 10000000);
    r.number("overrun", d.overrun, false, 10, 1000);

    if (r.ok() && !r.has("track")) r.fail("track is missing");
    r.list("track", kMaxTrackItems, [&](Reader& item) {
        TrackItem t;
        // Items are stored in file order, so an empty track here means the junction is the first
        // entry.
        if (item.has("junction") && d.track.empty()) {
            item.fail(item.key("junction") + " needs a piece of line before it");
        } else if (item.has("junction")) {
            // With only this key allowed, an item cannot be a junction and a piece at once.
            item.known({"junction"});
            // This object is a single value, not a list entry, so its reader is made by hand and
            // must be given the same message string.
            Reader jr(item.at("junction"), item.key("junction"), why);
            JunctionData jd;
            if (jr.ok()) readJunction(jr, jd);
            t.junction = jd;
        } else {
            TrackPiece p;
            readPiece(item, p);
            t.piece = p;
        }
        d.track.push_back(t);
    });

    r.list("stations", kMaxStations, [&](Reader& s) {
        s.known({"name", "at", "siding", "length", "start", "wrong", "stopLength", "figures"});
        StationData st;
        s.text("name", st.name, true);
        readPlacement(s, st.where);
        s.number("length", st.length, false, 30, 1000);
        s.boolean("start", st.start);
        s.boolean("wrong", st.wrong);
        s.number("stopLength", st.stopLength, false, 5, 200);
        s.number("figures", st.figures, false, 0, 40);
        // Defaults count as well when a key is left out. A platform 30 m long may have a
        // stopLength of 22 at most; 23 is refused.
        if (s.ok() && st.stopLength > st.length - 8) s.fail(s.key("stopLength") + " must leave 8 m of the platform");
        d.stations.push_back(st);
    });
    r.list("speedSigns", kMaxAlongLine, [&](Reader& s) {
        s.known({"at", "siding", "limit"});
        SpeedSignData sd;
        readPlacement(s, sd.where);
        s.number("limit", sd.limit, true, 5, 500);
        d.speedSigns.push_back(sd);
    });
    r.list("checkpoints", kMaxAlongLine, [&](Reader& s) {
        s.known({"at", "siding"});
        CheckpointData c;
        readPlacement(s, c.where);
        d.checkpoints.push_back(c);
    });
    r.list("hornZones", kMaxZones, [&](Reader& s) {
        s.known({"at", "siding", "mainLength", "enablerBefore", "cars"});
        HornZoneData h;
        readPlacement(s, h.where);
        s.number("mainLength", h.mainLength, false, 10, 500);
        s.number("enablerBefore", h.enablerBefore, false, 10, 1000);
        // Equal values are refused too: with mainLength 50, enablerBefore must be more than 50.
        if (s.ok() && h.enablerBefore <= h.mainLength) s.fail(s.key("enablerBefore") + " must lie before the main trigger");
        // Lists nest freely, as each reader extends the path of the one around it, giving for
        // example "hornZones[0].cars[1].delay".
        s.list("cars", kMaxCars, [&](Reader& c) {
            c.known({"triggerBefore", "delay", "time", "from", "color"});
            RoadCarData car;
            c.number("triggerBefore", car.triggerBefore, false, 10, 3000);
            c.number("delay", car.delay, false, 0, 600);
            c.number("time", car.time, false, 1, 600);
            c.side("from", car.fromLeft);
            c.vec<4>("color", car.color, 0, 1);
            h.cars.push_back(car);
        });
        d.hornZones.push_back(h);
    });
    r.list("signals", kMaxZones, [&](Reader& s) {
        s.known({"at", "siding", "fineLength", "crossingAfter", "aiTrain"});
        SignalData sg;
        readPlacement(s, sg.where);
        s.number("fineLength", sg.fineLength, false, 5, 500);
        s.number("crossingAfter", sg.crossingAfter, false, 10, 1000);
        // The key's presence is what sets the train: an empty object gives one with default
        // values, and without the key aiTrain is not assigned.
        if (s.ok() && s.has("aiTrain")) {
            Reader a(s.at("aiTrain"), s.key("aiTrain"), why);
            a.known({"startBefore", "speed", "approach", "from", "cars"});
            AiTrainData ai;
            a.number("startBefore", ai.startBefore, false, 20, 5000);
            a.number("speed", ai.speed, false, 1, 100);
            a.number("approach", ai.approach, false, 20, 2000);
            a.side("from", ai.fromLeft);
            a.number("cars", ai.cars, false, 0, 12);
            sg.aiTrain = ai;
        }
        d.signals.push_back(sg);
    });
    r.list("fuelStops", kMaxFuelStops, [&](Reader& s) {
        s.known({"at", "siding", "length"});
        FuelStopData f;
        readPlacement(s, f.where);
        s.number("length", f.length, false, 5, 500);
        d.fuelStops.push_back(f);
    });
    r.list("savePoints", kMaxZones, [&](Reader& s) {
        s.known({"at", "siding"});
        SavePointData p;
        readPlacement(s, p.where);
        d.savePoints.push_back(p);
    });
    r.list("spotCameras", kMaxZones, [&](Reader& s) {
        s.known({"at", "siding", "length", "offset"});
        SpotCameraData c;
        readPlacement(s, c.where);
        s.number("length", c.length, false, 10, 2000);
        s.vec<3>("offset", c.offset, -1000, 1000);
        d.spotCameras.push_back(c);
    });
    r.list("helps", kMaxHelps, [&](Reader& s) {
        s.known({"at", "siding", "type"});
        HelpData h;
        readPlacement(s, h.where);
        s.text("type", h.type, true);
        // Matching is exact, upper and lower case included: "turn" is known, "Turn" is not. The
        // set is built once and kept for later calls.
        static const std::set<std::string> kTypes = {"Swipe",  "Brake",  "Camera", "turn",       "combo1",
                                                     "combo2", "HornXP", "Signal", "BreakArrow", "TurnArrow"};
        if (s.ok() && !kTypes.count(h.type)) s.fail(s.key("type") + " \"" + h.type + "\" is not a help type");
        d.helps.push_back(h);
    });
    r.list("trackCustomizers", kMaxZones, [&](Reader& s) {
        s.known({"at", "siding", "disable", "enable"});
        TrackCustomizerData t;
        readPlacement(s, t.where);
        s.texts("disable", t.disable);
        s.texts("enable", t.enable);
        d.trackCustomizers.push_back(t);
    });
    // Scenery is one optional object; each key left out keeps its default.
    if (r.ok() && r.has("scenery")) {
        Reader s(r.at("scenery"), "scenery", why);
        s.known({"seed", "trees", "villages", "grass", "hills", "foliage", "fogDensity", "hour"});
        s.number("seed", d.scenery.seed, false, 0, 1e9);
        s.number("trees", d.scenery.trees, false, 0, 500);
        s.number("villages", d.scenery.villages, false, 0, 20);
        s.vec<4>("grass", d.scenery.grass, 0, 4);
        s.number("hills", d.scenery.hills, false, 0, 300);
        s.vec<4>("foliage", d.scenery.foliage, 0, 4);
        s.number("fogDensity", d.scenery.fogDensity, false, 0, 0.05);
        s.number("hour", d.scenery.hour, false, 0, 23);
    }

    // These checks compare lists with one another, so they have to wait until everything has been
    // read.
    if (r.ok()) {
        int starts = 0, stops = 0;
        for (const StationData& s : d.stations) {
            // A platform marked both start and wrong counts as the start. With TotalStops 3, the
            // file needs one start and three platforms without either mark; wrong ones may be
            // added freely.
            if (s.start) ++starts;
            else if (!s.wrong) ++stops;
        }
        if (starts != 1) r.fail("stations must hold exactly one platform with \"start\": true");
        else if (stops != d.TotalStops)
            r.fail("TotalStops is " + std::to_string(d.TotalStops) + " but the stations hold " + std::to_string(stops) +
                   " stops");
    }
    if (r.ok()) {
        // Every metre of line is built and driven: the whole of it, sidings included, stays within
        // the distance a placement may name.
        double metres = 0;
        // Length of a piece in metres. The angle carries a sign, so its size is used: radius 300
        // with angle -90 gives 300 * 90 * pi / 180, about 471 m.
        auto add = [&](const TrackPiece& p) {
            metres += p.kind == TrackPiece::Kind::Straight ? p.length : p.radius * std::fabs(p.angle) * 3.14159265358979 / 180;
        };
        for (const TrackItem& t : d.track) {
            if (t.piece) add(*t.piece);
            // Both branches are added, whichever one the route takes.
            if (t.junction)
                for (const auto* branch : {&t.junction->left, &t.junction->right})
                    for (const TrackPiece& p : *branch) add(p);
        }
        // The limit on a single piece does not bound the sum: two straights of 60000 m pass one by
        // one but make 120000 m together.
        if (metres > kFar) {
            std::ostringstream m;
            m << "track is " << metres << " m long, more than the " << kFar << " m a level may have";
            r.fail(m.str());
        }
    }
    if (r.ok()) {
        // Placements refer to a junction by its name, so names must be unique. The set has to be
        // complete before the siding checks below use it.
        std::set<std::string> junctions;
        for (const TrackItem& t : d.track)
            if (t.junction && !junctions.insert(t.junction->name).second)
                r.fail("junction " + t.junction->name + " is named twice");
        // An empty siding names no junction and passes. Each list of placed things needs its own
        // call below, so a new list must be added there too.
        auto checkSiding = [&](const Placement& p, const std::string& what) {
            if (!p.siding.empty() && !junctions.count(p.siding))
                r.fail(what + " stands on siding " + p.siding + ", which no junction names");
        };
        for (const auto& s : d.stations) checkSiding(s.where, "station " + s.name);
        for (const auto& s : d.speedSigns) checkSiding(s.where, "a speed sign");
        for (const auto& s : d.checkpoints) checkSiding(s.where, "a checkpoint");
        for (const auto& s : d.hornZones) checkSiding(s.where, "a horn zone");
        for (const auto& s : d.signals) checkSiding(s.where, "a signal");
        for (const auto& s : d.fuelStops) checkSiding(s.where, "a fuel stop");
        for (const auto& s : d.savePoints) checkSiding(s.where, "a save point");
        for (const auto& s : d.spotCameras) checkSiding(s.where, "a spot camera");
        for (const auto& s : d.helps) checkSiding(s.where, "a help trigger");
        for (const auto& s : d.trackCustomizers) checkSiding(s.where, "a track customizer");
    }
    if (!r.ok()) return false;
    // Reached only without a fault; on failure the caller's level stays as it was.
    out = std::move(d);
    return true;
}

// Reads and parses one file. Faults found by ParseLevel know only the path inside the JSON, so the
// file's own path is put in front of them.
bool LoadLevelFile(const std::string& path, LevelData& out, std::string& why) {
    json j;
    if (!engine::ReadJsonFile(path, j, why)) return false;
    if (!ParseLevel(j, out, why)) {
        why = path + ": " + why;
        return false;
    }
    return true;
}

// Only puts the text together, for level 3 ending in "/levels/level3.json"; it does not look
// whether the file exists.
std::string LevelFilePath(int level) {
    return engine::ContentFolder() + "/levels/level" + std::to_string(level) + ".json";
}

// The number inside the file must match the one asked for, which catches a file copied to a new
// name with its old "level" still in it. By then out is already filled, so callers must go by the
// return value.
bool LoadLevel(int level, LevelData& out, std::string& why) {
    if (!LoadLevelFile(LevelFilePath(level), out, why)) return false;
    if (out.level != level) {
        why = LevelFilePath(level) + ": level is " + std::to_string(out.level) + ", not " + std::to_string(level);
        return false;
    }
    return true;
}

}  // namespace content
