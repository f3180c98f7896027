#include "game/level/stations/door_button.h"

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/outside/outside_calls.h"

namespace game::door_button {

void ShowDoorButton(EngineController& gm) {
    if (gm.CurLevel == 1 && engine::PlayerPrefs::GetInt("DoorHelpPopUp") == 0 && gm.StationsReached == 0)
        gm.DoorHelp(!gm.DoorCanbeClosed);
    if (!gm.DoorButton) return;
    if (gm.StationsReached < gm.TotalStations) gm.DoorButton->SetActive(true);
    const size_t picture = gm.DoorCanbeClosed ? 1 : 0;
    if (auto* image = gm.DoorButton->GetComponent<engine::Image>(); image && picture < gm.DoorSprites.size())
        image->sprite = gm.DoorSprites[picture];
}

void HideDoorButton(EngineController& gm) {
    if (gm.DoorButton) gm.DoorButton->SetActive(false);
}

void DoorHelp(EngineController& gm, bool open) {
    if (open) {
        if (gm.DoorHelp1) gm.DoorHelp1->SetActive(true);
        return;
    }
    if (gm.DoorHelp1) gm.DoorHelp1->SetActive(false);
    if (gm.DoorHelp2) gm.DoorHelp2->SetActive(true);
    engine::PlayerPrefs::SetInt("DoorHelpPopUp", 1);
}

void DoorButtonAction(EngineController& gm) {
    if (gm.CurLevel == 1) {
        if (gm.DoorHelp1) gm.DoorHelp1->SetActive(false);
        if (gm.DoorHelp2) gm.DoorHelp2->SetActive(false);
    }
    engine::Debug::LogDebug("Doooor");
    if (gm.DoorCanbeClosed) {
        outside::PlayDoorSound(false);
        if (gm.TrainOnTrack) gm.TrainOnTrack->SendMessage("CloseAllDoors");
        gm.HideDoorButton();
        gm.DoorCanbeClosed = false;
        gm.Invoke("FinishAction", 1);
        gm.Invoke("PlayPlayAreaRrSound", 2);
    } else {
        outside::PlayDoorSound(true);
        if (gm.TrainOnTrack) gm.TrainOnTrack->SendMessage("OpenAllDoors");
        gm.DoorCanbeClosed = false;
        gm.HideDoorButton();
    }
}

}  // namespace game::door_button
