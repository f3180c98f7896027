#include "game/progression/daily_bonus_script.h"

#include <algorithm>

#include "contract/wallet.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/localization/language_handler.h"
#include "game/progression/progress_keys.h"

namespace game {

RR_REGISTER(DailyBonusScript) {
    r.Field("DailyBonusObj", &DailyBonusScript::DailyBonusObj);
    r.Field("MenuObj", &DailyBonusScript::MenuObj);
    r.Computed("currentdate", [](const DailyBonusScript& d) { return d.currentdate.ToString(); });
    r.Field("clickz", &DailyBonusScript::clickz);
    r.Field("TodayClaimBtn", &DailyBonusScript::TodayClaimBtn);
    r.Field("Day1", &DailyBonusScript::Day1);
    r.Field("Day2", &DailyBonusScript::Day2);
    r.Field("Day3", &DailyBonusScript::Day3);
    r.Field("Day4", &DailyBonusScript::Day4);
    r.Field("Day5", &DailyBonusScript::Day5);
    r.Field("Day6", &DailyBonusScript::Day6);
    r.Field("Day7", &DailyBonusScript::Day7);
    r.Field("Right1", &DailyBonusScript::Right1);
    r.Field("Right2", &DailyBonusScript::Right2);
    r.Field("Right3", &DailyBonusScript::Right3);
    r.Field("Right4", &DailyBonusScript::Right4);
    r.Field("Right5", &DailyBonusScript::Right5);
    r.Field("Right6", &DailyBonusScript::Right6);
    r.Field("Right7", &DailyBonusScript::Right7);
    r.Field("TodayText", &DailyBonusScript::TodayText);
    r.Field("DayText", &DailyBonusScript::DayText);
    r.Field("HowManyDays", &DailyBonusScript::HowManyDays);
    r.Op("GiveDailyBonus", &DailyBonusScript::GiveDailyBonus);
    r.Op("DailyFunction", &DailyBonusScript::DailyFunction);
    r.Op("ClaimBtnAction", &DailyBonusScript::ClaimBtnAction);
}

RR_REGISTER(DailyBonusDayText) {}

void DailyBonusDayText::OnLanguageChanged(const std::string&) {
    if (DailyBonusScript* b = bonus.get()) b->showDayText();
}

namespace {

using engine::PlayerPrefs;

int get(const char* key) { return PlayerPrefs::GetInt(key); }
void put(const char* key, int v) { PlayerPrefs::SetInt(key, v); }

long long dayNumber(const engine::LocalDateTime& t) { return engine::DeviceClock::ToSeconds(t) / 86400; }

void setActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

DailyBonusScript::DailyBonusScript() : currentdate(engine::DeviceClock::Now()) {}

int DailyBonusScript::AmountForDay(int n) { return 1000 * std::clamp(n, 1, 7); }

engine::GameObject* DailyBonusScript::day(int n) const {
    const engine::Handle<engine::GameObject>* days[] = {&Day1, &Day2, &Day3, &Day4, &Day5, &Day6, &Day7};
    return n >= 1 && n <= 7 ? days[n - 1]->get() : nullptr;
}

engine::GameObject* DailyBonusScript::right(int n) const {
    const engine::Handle<engine::GameObject>* marks[] = {&Right1, &Right2, &Right3, &Right4, &Right5, &Right6, &Right7};
    return n >= 1 && n <= 7 ? marks[n - 1]->get() : nullptr;
}

void DailyBonusScript::Start() {
    GiveDailyBonus();
    HowManyDays = get(keys::Previousvalue) + 1;
}

void DailyBonusScript::GiveDailyBonus() {
    const int month = currentdate.month, today = currentdate.day;
    const long long todayNumber = dayNumber(currentdate);

    if (get(keys::CurrentDayCount) < 0) put(keys::CurrentDayCount, 0);
    if (!PlayerPrefs::HasKey(keys::DailyBonusLastDay) && PlayerPrefs::HasKey(keys::TotalDays)) {
        // A store from before the day number was kept: its last start is inferred from the day
        // arithmetic. A page paid and left unclaimed was shown on day "TotalDays" +
        // "DifferentDate"; otherwise the last claim was on day "TotalDays" + "Previousvalue" − 1,
        // both in month "MonthNumber" (of this year, or of last year for a later month).
        const bool pending = get(keys::CallTheDailyBonus) == 1;
        const int base = get(keys::TotalDays);
        const int dayOfMonth = pending ? base + get(keys::DifferentDate) : base + get(keys::Previousvalue) - 1;
        const int storedMonth = std::clamp(get(keys::MonthNumber), 1, 12);
        engine::LocalDateTime first{};
        first.year = storedMonth > month ? currentdate.year - 1 : currentdate.year;
        first.month = storedMonth;
        first.day = 1;
        const long long inferred = dayNumber(first) + dayOfMonth - 1;
        if (inferred <= todayNumber) put(keys::DailyBonusLastDay, int(inferred));
    }

    if (get(keys::TempForMonth) == 0) {
        engine::Debug::LogDebug("FirstMonth");
        put(keys::MonthNumber, month);
        put(keys::ValueToAdd, get(keys::Previousvalue));
    }
    if (month < get(keys::MonthNumber)) {
        engine::Debug::LogDebug("Dec Month");
        put(keys::MonthNumber, month);
    }
    if (get(keys::MonthNumber) < month) {
        engine::Debug::LogDebug("NextMonth");
        put(keys::ValueToAdd, get(keys::Previousvalue) + get(keys::TotalDays) - 1);
        put(keys::MonthNumber, month);
    }

    // The day arithmetic counts days of the month. When the month (or year) has turned since the
    // last start, the expected next day is moved back by the days that the day of the month lost,
    // so the day after a claim is always the next day and a later one always a missed day.
    bool paidToday = false;
    if (PlayerPrefs::HasKey(keys::DailyBonusLastDay)) {
        const long long last = get(keys::DailyBonusLastDay);
        const int lastDayOfMonth = engine::DeviceClock::FromSeconds(last * 86400).day;
        const long long lost = (todayNumber - last) - (today - lastDayOfMonth);
        if (lost != 0) put(keys::Previousvalue, int(get(keys::Previousvalue) - lost));
        // A bonus paid today and not yet claimed is shown again, not paid again.
        paidToday = last == todayNumber && get(keys::CallTheDailyBonus) == 1;
    }
    put(keys::DailyBonusLastDay, int(todayNumber));

    if (get(keys::DifferentDate) == 0 && get(keys::Previousvalue) == 0 && !paidToday) put(keys::TotalDays, today);
    put(keys::DifferentDate, today - get(keys::TotalDays));

    const int different = get(keys::DifferentDate), previous = get(keys::Previousvalue);
    if (paidToday) {
        // Nothing changes: the page waits for its claim.
    } else if (different == previous) {
        engine::Debug::LogDebug("NotSkippedDay");
        put(keys::CallTheDailyBonus, 1);
        put(keys::CurrentDayCount, get(keys::CurrentDayCount) + 1);
    } else if (different > previous) {
        engine::Debug::LogDebug("GoBackToOneAgainSkippedDay");
        put(keys::CurrentDayCount, 1);
        put(keys::CallTheDailyBonus, 1);
    }

    if (get(keys::CallTheDailyBonus) == 0) {
        setActive(DailyBonusObj.get(), false);
        setActive(MenuObj.get(), true);
        return;
    }

    const int n = get(keys::CurrentDayCount);
    const int tile = std::min(n, 7);
    shownDay_ = n <= 7 ? 7 : n;
    showDayText();
    if (!dayTextObserver_.get()) {
        DailyBonusDayText* o = gameObject()->AddComponent<DailyBonusDayText>();
        o->key = "DayWord";
        o->bonus = this;
        dayTextObserver_ = o;
    }
    put(keys::CanSpin, 1);
    put(keys::NoOfTimesSpin, 0);
    setActive(DailyBonusObj.get(), true);
    setActive(MenuObj.get(), false);

    if (engine::GameObject* d = day(tile)) {
        engine::Transform* parent = d->transform()->parent();
        d->transform()->SetSiblingIndex(parent ? parent->childCount() - 1 : 0);
    }
    if (size_t(tile - 1) < TodayText.size()) setActive(TodayText[size_t(tile - 1)].get(), true);
    if (!paidToday) contract::Wallet::Add(AmountForDay(n));
    if (n == 6) {
        if (engine::GameObject* b = TodayClaimBtn.get()) b->transform()->SetLocalPosition({349, -178, 0});
    }
    put(keys::CanPlayDailyChallenge, 1);
}

void DailyBonusScript::showDayText() {
    engine::Text* t = DayText.get();
    if (!t) return;
    std::string word = LanguageHandler::GetCurrentLanguageText("DayWord");
    if (word.empty()) word = "Day";
    t->text = word + " " + std::to_string(shownDay_);
}

void DailyBonusScript::DailyFunction(std::string button) {
    if (engine::AudioSource* c = clickz.get()) c->Play();
    if (button != "ClaimBtn") return;
    const int n = get(keys::CurrentDayCount);
    engine::Debug::Log(std::to_string(n));
    const int tile = std::min(n, 7);
    for (int k = 1; k <= 6; ++k) setActive(right(k), k == tile);
    setActive(right(tile), true);
    Invoke("ClaimBtnAction", 1.8f);
}

void DailyBonusScript::ClaimBtnAction() {
    if (engine::AudioSource* c = clickz.get()) c->Play();
    setActive(DailyBonusObj.get(), false);
    setActive(MenuObj.get(), true);
    put(keys::Previousvalue, get(keys::DifferentDate) + 1);
    put(keys::TempForMonth, 1);
    put(keys::CallTheDailyBonus, 0);
}

}  // namespace game
