#pragma once
// The map's objective pop-up: a level's number, the XP for one, two and three stars, its stops
// and its time limit, and the play button that goes to the level through the loading screen.
//
// It owns the level table (per level, entry level - 1: the XP for three stars, the time limit in
// seconds, the stops) that the level controller reads when a level starts; the table stays
// readable through `instance` after the map scene has closed. A level the table has no entry for
// shows empty targets and cannot be played.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class ObjectivePopUp : public engine::MonoBehaviour {
    RR_COMPONENT(ObjectivePopUp, engine::MonoBehaviour)
public:
    engine::Handle<engine::Text> LevelText;
    engine::Handle<engine::Text> Star1Target;
    engine::Handle<engine::Text> Star2Target;
    engine::Handle<engine::Text> Star3Target;
    engine::Handle<engine::Text> StopsText;
    engine::Handle<engine::Text> TimeText;
    int Level = 0;
    std::vector<int> maxXP;
    std::vector<int> TotalTime;
    std::vector<int> TotalStops;
    std::vector<engine::Sprite> LevelImages;
    engine::Handle<engine::Image> LvlImg;
    engine::Handle<engine::GameObject> Child;
    engine::Handle<engine::AudioSource> btnclicksnd;
    // The play button, hidden for a level without a table entry.
    engine::Handle<engine::GameObject> PlayButton;

    static inline engine::StaticInstance<ObjectivePopUp> instance;

    void Start() override;
    void OnDestroy() override;

    void ShowObjective(int level);
    void GotoLeve();
    void CloseObj();

    // Whether the table holds every value a level needs.
    bool HasLevel(int level) const;
    // Levels the table holds (the shortest of its three lists).
    int LevelCount() const;
    // "{0:0}:{1:00}" of whole minutes and seconds: 95 gives 1:35.
    static std::string FormatTime(int seconds);

private:
    void Click();
};

}  // namespace game
