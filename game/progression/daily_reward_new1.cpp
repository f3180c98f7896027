#include "game/progression/daily_reward_new1.h"

#include <limits>

#include "contract/wallet.h"
#include "engine/core/log.h"
#include "engine/platform/device_clock.h"
#include "engine/storage/player_prefs.h"
#include "game/progression/progress_keys.h"

namespace game {

RR_REGISTER(DailyRewardNew1) {
    r.Field("daytex", &DailyRewardNew1::daytex);
    r.Field("TodayPos", &DailyRewardNew1::TodayPos);
    r.Field("CheckPos", &DailyRewardNew1::CheckPos);
    r.Field("today", &DailyRewardNew1::today);
    r.Field("checkMark", &DailyRewardNew1::checkMark);
    r.Field("totalcoinsadded", &DailyRewardNew1::totalcoinsadded);
    r.Field("isclaimClicked", &DailyRewardNew1::isclaimClicked);
    r.Field("difference", &DailyRewardNew1::difference);
    r.Field("CalendarPanel", &DailyRewardNew1::CalendarPanel);
    r.Computed("totaldays", [](const DailyRewardNew1&) { return DailyRewardNew1::totaldays; });
    r.Computed("IsnewDay", [](const DailyRewardNew1&) { return DailyRewardNew1::IsnewDay; });
    r.Op("dayCheck", &DailyRewardNew1::dayCheck);
    r.Op("GiveGift", &DailyRewardNew1::GiveGift);
    r.Op("ClaimBtn", &DailyRewardNew1::ClaimBtn);
    r.Op("Check", &DailyRewardNew1::Check);
}

namespace {
using engine::DeviceClock;
using engine::PlayerPrefs;
}  // namespace

engine::GameObject* DailyRewardNew1::panel() {
    engine::GameObject* p = CalendarPanel.get();
    return p ? p : gameObject();
}

void DailyRewardNew1::Start() {
    const std::string now = DeviceClock::Now().ToString();
    if (PlayerPrefs::GetInt(keys::Time1) == 0) {
        PlayerPrefs::SetString(keys::PlayDate1, now);
        PlayerPrefs::SetInt(keys::Time1, 1);
    }
    if (PlayerPrefs::GetInt(keys::Dailyy7) <= 0) {
        PlayerPrefs::SetString(keys::PlayDate, now);
        PlayerPrefs::SetInt(keys::Dailyy7, 1);
        PlayerPrefs::SetInt(keys::TotalDays, 1);
        PlayerPrefs::SetInt(keys::RewardClaimed, 0);
    }
    dayCheck();
    const size_t slot = size_t(totaldays - 1);
    if (engine::GameObject* t = today.get(); t && slot < TodayPos.size()) t->transform()->SetLocalPosition(TodayPos[slot]);
}

void DailyRewardNew1::dayCheck() {
    const std::string last = PlayerPrefs::GetString(keys::PlayDate);
    const long long nowSeconds = DeviceClock::NowSeconds();
    // A date that does not read back counts as long ago: the calendar starts again.
    const std::optional<long long> lastSeconds = DeviceClock::Parse(last);
    difference = lastSeconds ? double(nowSeconds - *lastSeconds) : std::numeric_limits<double>::max();
    const long long d = lastSeconds ? (nowSeconds - *lastSeconds) / 86400 : 2;
    engine::Debug::Log("LastDay: " + last);
    engine::Debug::Log("CurrDay: " + DeviceClock::Now().ToString());

    const std::string now = DeviceClock::Now().ToString();
    if (d < 1) {
        const bool claimed = PlayerPrefs::GetInt(keys::RewardClaimed) == 1;
        if (!claimed) engine::Debug::LogDebug("today");
        panel()->SetActive(!claimed);
    } else if (d == 1) {
        engine::Debug::Log("New Reward!");
        PlayerPrefs::SetString(keys::PlayDate, now);
        totaldays = PlayerPrefs::GetInt(keys::TotalDays);
        PlayerPrefs::SetInt(keys::TotalDays, totaldays + 1);
        PlayerPrefs::SetInt(keys::RewardClaimed, 0);
        panel()->SetActive(true);
    } else {
        PlayerPrefs::SetInt(keys::TotalDays, 1);
        PlayerPrefs::SetString(keys::PlayDate, now);
        PlayerPrefs::SetInt(keys::RewardClaimed, 0);
        engine::Debug::LogDebug("total days greater than 1");
        panel()->SetActive(true);
    }
    GiveGift();
    IsnewDay = d >= 1;
    if (IsnewDay) PlayerPrefs::SetString(keys::Chalenge, "On");
}

void DailyRewardNew1::GiveGift() {
    totaldays = PlayerPrefs::GetInt(keys::TotalDays);
    if (totaldays > 7 || totaldays < 1) {
        totaldays = 1;
        PlayerPrefs::SetInt(keys::TotalDays, 1);
    }
    const size_t slot = size_t(totaldays - 1);
    if (slot < daytex.size()) {
        if (engine::Image* img = daytex[slot].get()) img->color.a = 1;
    }
}

void DailyRewardNew1::ClaimBtn() {
    if (isclaimClicked) return;
    isclaimClicked = true;
    PlayerPrefs::SetInt(keys::RewardClaimed, 1);
    const size_t slot = size_t(totaldays - 1);
    const int amount = slot < totalcoinsadded.size() ? totalcoinsadded[slot] : 0;
    // The calendar's own sum (not the balance) adds up the way the balance does: it cannot wrap.
    PlayerPrefs::SetInt(keys::totalcoins, contract::Wallet::Saturate(PlayerPrefs::GetInt(keys::totalcoins), amount));
    if (engine::GameObject* m = checkMark.get(); m && slot < CheckPos.size()) m->transform()->SetLocalPosition(CheckPos[slot]);
    Invoke("Check", 2);
}

void DailyRewardNew1::Check() { panel()->SetActive(false); }

}  // namespace game
