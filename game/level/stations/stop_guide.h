#pragma once
// Talks the driver into each platform. From a way out it says how far the stopping point is
// ("Stop in 40 m"); with the front inside the stopping area, "Stop here"; with the train halted
// short of it, "Move up to the board". A front that runs off the platform's end (or halts past
// the board) without the stop having counted is a missed station: "Station missed", and the
// offer to go back to the last save point (a button under the word) shows at once and stays
// until the train is restarted.
//
// Distances are measured along the line's direction at the board, from the train's front
// collider ("EngineCollider"), so the guide needs no triggers of its own.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/stations/parking_spot.h"

namespace game {

class StopGuide : public engine::MonoBehaviour {
    RR_COMPONENT(StopGuide, engine::MonoBehaviour)
public:
    // One platform to stop at. Distances are metres along the line from the stop board, where the
    // centre of the spot's front trigger (the stopping area) lies.
    struct Stop {
        engine::Handle<ParkingSpot> spot;
        glm::vec3 board{0.0f};
        glm::vec3 forward{0, 0, 1};
        float half = 12;            // half the stopping area's length
        float platformStart = -90;  // where the platform begins (negative: before the board)
        float platformEnd = 16;     // where it ends
        // State of the run.
        bool missed = false;
        bool near = false;
        float lastAlong = -1e9f;
    };

    enum class Say { Nothing, Distance, Here, MoveUp, Missed };

    std::vector<Stop> stops;
    engine::Handle<engine::Text> Hint;  // the HUD line the guide writes
    engine::Handle<engine::GameObject> Back;  // the strip behind it, shown and hidden with it
    engine::Handle<engine::GameObject> GoBack;  // the offer of the last save point after a miss
    float approach = 400;               // metres before the board the guide starts talking
    float missedShownFor = 6;           // seconds of game time "Station missed" stays up
    std::string shown;                  // what the hint says now (empty: hidden)

    void AddStop(ParkingSpot* spot, const glm::vec3& board, const glm::vec3& forward, float half, float platformStart,
                 float platformEnd);

    // What to say to a front `along` metres past the board of `stop`, moving at `speed`
    // (display units). Missed is for a front past the platform's end, or halted past the board.
    static Say SayFor(const Stop& stop, float along, float speed);
    // "Stop in N m": whole metres below 100, tens above.
    static int RoundedDistance(float metres);
    // The text of `key` in the chosen language, or `fallback` without one; "{0}" takes `arg`.
    static std::string Localized(const std::string& key, const std::string& fallback, const std::string& arg = {});

    void Update() override;

private:
    void show(const std::string& text, const glm::vec4& color);
    void missed(Stop& stop);
    void offer(bool show);
    engine::GameObject* front();

    engine::Handle<engine::GameObject> train_, front_;
    double missedUntil_ = -1;
    bool offerBack_ = false;
};

}  // namespace game
