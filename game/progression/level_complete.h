#pragma once
// The level-complete screen: pays the level's reward scaled by the stars, keeps the best stars,
// unlocks the next level, reports the score and achievements, shows the stars one by one and
// offers the double-reward video, the free gift, sharing and the way on.
//
// It reads the result the level controller left behind in EngineController::instance. Opened
// without one (straight from a tool), it shows the screen and pays and stores nothing.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace game {

class LevelComplete : public engine::MonoBehaviour {
    RR_COMPONENT(LevelComplete, engine::MonoBehaviour)
public:
    std::vector<engine::Handle<engine::GameObject>> Stars;
    int starsCollected = 0;
    int curLevel = 3;
    int XP = 0;
    engine::Handle<engine::Text> XPText;
    engine::Handle<engine::Text> RewardText;
    engine::Handle<engine::AudioSource> btnclkz;
    std::vector<engine::Handle<engine::GameObject>> AllButtons;
    std::vector<int> StarsArray = std::vector<int>(50, 0);
    int LevelsUnlocked = 0;
    std::vector<int> Money;
    engine::Handle<engine::GameObject> FreeGift;
    engine::Handle<engine::GameObject> RatePanel;
    engine::Handle<engine::GameObject> RateChild;
    engine::Handle<engine::GameObject> RateBtn;

    static inline engine::StaticInstance<LevelComplete> Inst;
    static inline std::string LeaderBoardID;

    void Start() override;

    void AddCoins();
    void AddCoins1();
    void Freecoins();
    void CloseFreeGift();
    void GoHome();
    void NextLevel();
    void Replay();
    void CloseRate();
    void Rate();
    void mGames();
    void Share();
    void fbShare();
    void WatchVideo();

    // The reward r scaled by the stars: 3 keep it, 2 three quarters, 1 half, 0 a third, each
    // product in single precision truncated toward zero.
    static int ScaledReward(int reward, int stars);
    // Balance thresholds of the five achievements, first to fifth (strictly above each).
    static constexpr int kAchievementAbove[5] = {9999, 29999, 59999, 79999, 129999};

private:
    engine::Routine ShowStars(int stars);
    void Click();
    // The current level's (already scaled) reward; 0 for a level outside `Money`.
    int CurrentReward() const;
};

}  // namespace game
