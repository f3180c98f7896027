#pragma once
// A level as data: the line, what stands along it, the scenery and the level's table values.
// content/levels/levelN.json is read into LevelData by LoadLevel; the builder turns it into the
// scene. Distances ("at") are metres along the level's route from the start of the line; an
// object on a siding names its junction in "siding" and measures "at" from the switch point.
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace content {

// One piece of line: a straight of `length` metres, or an arc of `radius` turning `angle`
// degrees (positive to the right).
struct TrackPiece {
    enum class Kind { Straight, Arc };
    Kind kind = Kind::Straight;
    float length = 0;
    float radius = 0;
    float angle = 0;
};

// A junction at the end of the pieces laid before it. Both branches leave the switch point; the
// one named by `route` carries the line on, the other is a siding that ends at a buffer stop.
struct JunctionData {
    std::string name;
    bool defaultLeft = true;   // the branch open when the level starts
    bool routeLeft = false;    // the branch the level's route takes
    float triggerBefore = 40;  // the junction trigger starts this far before the switch point
    float indicatorBefore = 160;
    float resetAfter = 80;
    std::vector<TrackPiece> left, right;
};

// The line: pieces in order, with junctions between them (a junction after piece i).
struct TrackItem {
    std::optional<TrackPiece> piece;
    std::optional<JunctionData> junction;
};

struct Placement {
    float at = 0;
    std::string siding;  // empty: on the route
};

struct StationData {
    std::string name;
    Placement where;        // the platform's start (the end the train comes from)
    float length = 90;
    bool start = false;     // the platform the level starts at (the opening boarding)
    bool wrong = false;     // stopping here fails the level
    float stopLength = 24;  // the parking area's front trigger, at the platform's far end
    int figures = 4;        // waiting figures on the platform
};

struct SpeedSignData {
    Placement where;
    int limit = 50;
};

struct CheckpointData {
    Placement where;
};

struct RoadCarData {
    float triggerBefore = 220;  // the car starts when the train front passes this far before the crossing
    float delay = 0;
    float time = 8;             // seconds for the whole path
    bool fromLeft = true;
    glm::vec4 color{0.2f, 0.35f, 0.75f, 1};
};

struct HornZoneData {
    Placement where;             // the road crossing
    float mainLength = 70;       // the main trigger, ending at the crossing
    float enablerBefore = 120;   // the enabler trigger that closes the gates
    std::vector<RoadCarData> cars;
};

struct AiTrainData {
    float startBefore = 260;  // the start trigger, this far before the crossing
    float speed = 14;         // metres per second
    float approach = 120;     // where the AI train waits, this far from the crossing on its line
    bool fromLeft = true;
    int cars = 3;
};

struct SignalData {
    Placement where;          // the signal post; the penalty zone starts here
    float fineLength = 30;
    float crossingAfter = 40; // the AI line crosses this far past the signal
    std::optional<AiTrainData> aiTrain;
};

struct FuelStopData {
    Placement where;
    float length = 30;
};

struct SavePointData {
    Placement where;
};

struct SpotCameraData {
    Placement where;
    float length = 80;
    glm::vec3 offset{8, 4, 30};  // right, up, ahead of the zone's start
};

struct HelpData {
    Placement where;
    std::string type;  // a HelpType name, or "BreakArrow", "TurnArrow"
};

struct TrackCustomizerData {
    Placement where;
    std::vector<std::string> disable, enable;
};

struct SceneryData {
    int seed = 1;
    int trees = 60;      // per 150 m square of woodland noise
    int villages = 3;
    glm::vec4 grass{0.66f, 0.72f, 0.60f, 1};
    float hills = 45;
    // Multiplies the crowns' greens: above 1 in red and below in blue turns the woods autumnal,
    // all near 1.6 frosts them.
    glm::vec4 foliage{1, 1, 1, 1};
    // How thick the haze over the distance is (its colour follows the sun).
    float fogDensity = 0.0028f;
    // Hour of the day the sky shows (0 to 23); below 0 the builder picks a morning by the level.
    float hour = -1;
};

struct LevelData {
    int level = 0;
    std::string title;
    // The level table values (levels.json holds the same).
    int TotalTime = 0;
    int TotalStops = 0;
    int maxXP = 0;
    int reward = 0;

    std::vector<TrackItem> track;
    float overrun = 60;  // line left past the buffer stop of the route's end
    std::vector<StationData> stations;
    std::vector<SpeedSignData> speedSigns;
    std::vector<CheckpointData> checkpoints;
    std::vector<HornZoneData> hornZones;
    std::vector<SignalData> signals;
    std::vector<FuelStopData> fuelStops;
    std::vector<SavePointData> savePoints;
    std::vector<SpotCameraData> spotCameras;
    std::vector<HelpData> helps;
    std::vector<TrackCustomizerData> trackCustomizers;
    SceneryData scenery;
};

// Reads a level from JSON text; false with a one-line reason naming the offending key.
bool ParseLevel(const nlohmann::json& j, LevelData& out, std::string& why);
bool LoadLevelFile(const std::string& path, LevelData& out, std::string& why);
// content/levels/levelN.json in the content folder.
std::string LevelFilePath(int level);
bool LoadLevel(int level, LevelData& out, std::string& why);

}  // namespace content
