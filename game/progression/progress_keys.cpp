#include "game/progression/progress_keys.h"

#include "contract/wallet.h"
#include "engine/storage/int_array_prefs.h"
#include "engine/storage/player_prefs.h"

namespace game::keys {

std::string TrainStatus(int train) { return std::string(TrainStatusPrefix) + std::to_string(train); }

}  // namespace game::keys

namespace game::progress {

using engine::PlayerPrefs;

std::vector<int> Stars() { return engine::PlayerPrefsX::GetIntArray(keys::StarsSaved); }

int StarsOf(int level) {
    const std::vector<int> stars = Stars();
    if (level < 1 || level > static_cast<int>(stars.size())) return 0;
    return stars[static_cast<std::size_t>(level - 1)];
}

void EnsureMapDefaults() {
    if (!PlayerPrefs::HasKey(keys::LevelsUnlocked)) PlayerPrefs::SetInt(keys::LevelsUnlocked, 1);
    if (Stars().empty()) engine::PlayerPrefsX::SetIntArray(keys::StarsSaved, std::vector<int>(keys::kStarSlots, 0));
}

void EnsureShowroomDefaults() {
    PlayerPrefs::SetInt(keys::TrainStatus(1), 1);
    if (!PlayerPrefs::HasKey(keys::SelTrain)) PlayerPrefs::SetInt(keys::SelTrain, 1);
}

bool TrainOwned(int train) { return PlayerPrefs::GetInt(keys::TrainStatus(train)) == 1; }

bool BuyTrain(int train, int price) {
    if (!contract::Wallet::Spend(price)) return false;
    PlayerPrefs::SetInt(keys::TrainStatus(train), 1);
    return true;
}

bool ChooseTrain(int train) {
    if (!TrainOwned(train)) return false;
    PlayerPrefs::SetInt(keys::SelTrain, train);
    return true;
}

}  // namespace game::progress
