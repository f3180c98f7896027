#pragma once
// The showroom: the trains (contract::TrainTable counts them) on a turntable under the orbiting
// camera. The player steps through them, buys a locked one with coins (only with more coins than
// its price) and continues to the level map with an owned one, which becomes the train the next
// level loads.
#include <vector>

#include "contract/wallet.h"
#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"
#include "engine/ui/text.h"
#include "game/cameras/orbit_camera.h"

namespace game {

class newTrainSelection : public engine::MonoBehaviour {
    RR_COMPONENT(newTrainSelection, engine::MonoBehaviour)
public:
    int index = 1;
    int SelTrain = 0;
    std::vector<int> TrainPrices;  // entry train - 1; content fills it from the train catalogue
    std::vector<engine::Handle<engine::GameObject>> AllTrains;
    std::vector<engine::Handle<engine::GameObject>> AllSpecs;
    std::vector<engine::Handle<engine::GameObject>> AllTitles;
    engine::Handle<engine::GameObject> Buy;
    engine::Handle<engine::GameObject> Play;
    engine::Handle<engine::Text> PriceText;
    engine::Handle<engine::GameObject> PriceParent;
    engine::Handle<engine::Text> MoneyAvailText;
    engine::Handle<engine::GameObject> Nextbtn;
    engine::Handle<engine::GameObject> Prevbtn;
    std::vector<engine::Handle<engine::GameObject>> AllButtons;
    engine::Handle<OrbitCamera> Cam;
    engine::Handle<engine::GameObject> Particle;
    engine::Handle<engine::AudioSource> clickz;

    void Start() override;
    void OnDestroy() override;

    void Next();
    void Prev();
    void CheckLocks();
    void BuyTrain();
    void Continue();
    void OnBackBtnClicked();
    void WatchVideo();

private:
    void Click();
    void NudgeCamera();
    void ShowBalance();
    // `MoneyAvailText` follows every change of the balance (a finished coins video among them).
    contract::Wallet::Subscription balanceWatch_;
    // The price of the train on show; 0 for an index outside `TrainPrices`.
    int Price() const;
};

}  // namespace game
