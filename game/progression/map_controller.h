#pragma once
// The level map's controller, shared by the two map classes (`levelmanager`, `LevelSelection`),
// which differ only in the analytics event of their back button.
//
// When it wakes it reads the stored progress once, sets up the markers, runs the toy train to the
// newest level and opens that level's pop-up 2 s later. Each frame a drag scrolls the camera
// sideways with a lag and a still tap on an unlocked marker opens its pop-up.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"

namespace game {

class MapController : public engine::MonoBehaviour {
    RR_COMPONENT(MapController, engine::MonoBehaviour)
public:
    engine::Handle<engine::GameObject> LevelContainer;
    engine::Handle<engine::GameObject> PathsContainer;
    std::vector<engine::Handle<engine::GameObject>> AllLevels;
    std::vector<engine::Handle<engine::GameObject>> AllPaths;
    std::vector<engine::Handle<engine::Transform>> PathtoGo;
    int LevelToGo = 1;
    engine::Handle<engine::GameObject> Train;
    engine::Handle<engine::GameObject> MyCam;
    float xPrev = 0;
    float xCur = 0;
    float xDif = 0;
    bool Dragging = false;
    static inline int LevelSelected = 0;
    int LevelsUnlocked = 0;
    std::vector<int> StarsArray;
    engine::Handle<engine::GameObject> freeClaim;
    engine::Handle<engine::GameObject> FreeGift;
    engine::Handle<engine::GameObject> FreeGiftChild;
    engine::Handle<engine::GameObject> Objective;
    // The pop-up's arrows; each is shown only while an unlocked level lies that way.
    engine::Handle<engine::GameObject> PrevLevelButton;
    engine::Handle<engine::GameObject> NextLevelButton;
    engine::Handle<engine::AudioSource> btnclicksnd;

    static constexpr float kCamMinX = 3.6f;
    static constexpr float kCamMaxX = 34.61f;

    void Awake() override;
    void Update() override;

    float ClampPos(float x);
    // Levels on the map: the level table's count (the pop-up holds the table), else one per
    // marker; at least 1.
    int LevelCount() const;
    void AutoObjective();
    void GotoLevl(int levelnum);
    void Back();
    void showfreegift();
    void ClaimFreeGift();
    void GetFreeCoins();
    // The pop-up of the nearest unlocked level before or after the one it shows, the camera over
    // its marker; nothing past the first or the last unlocked level.
    void ShowPrevLevel();
    void ShowNextLevel();

protected:
    // "levelmanager:Back" or "LevelSelection:Back".
    virtual std::string BackEvent() const { return "LevelSelection:Back"; }

private:
    void Click();
    bool GiftShown() const;
    class ObjectivePopUp* PopUp() const;
    void OpenPopUp(int level);
    void StepLevel(int by);
    // The nearest unlocked level after `from` in steps of `by` (+1 or -1); 0 when there is none.
    int UnlockedLevelFrom(int from, int by) const;
};

}  // namespace game
