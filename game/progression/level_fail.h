#pragma once
// The level-failed screen: why the level failed (one text pair per FailType), retry through the
// loading screen, home, a free-coins video; the back key leads to train selection.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"
#include "engine/ui/text.h"

namespace game {

class LevelFail : public engine::MonoBehaviour {
    RR_COMPONENT(LevelFail, engine::MonoBehaviour)
public:
    engine::Handle<engine::Text> msg;
    engine::Handle<engine::Text> msg2;
    // Indexed by FailType: TimeOut 0, Crashed 1, WrongStation 2.
    std::vector<std::string> AllMsgs;
    std::vector<std::string> msgs2;
    std::vector<engine::Handle<engine::GameObject>> AllButtons;
    engine::Handle<engine::AudioSource> clickz;

    // The shipped failure texts, by FailType.
    static const std::vector<std::string>& DefaultMessages();
    static const std::vector<std::string>& DefaultHints();

    void Start() override;
    void Update() override;

    void GoHome();
    void Retry();
    void mGames();
    void MoreGames();
    void Freecoins();

private:
    void Click();
};

}  // namespace game
