#pragma once
// Local reminders: one a day for as many days as there are texts, scheduled when the app goes
// to the background and cancelled when it comes back (and at every start). The ids of the
// scheduled reminders are kept under "NotificationIds" as "1001#1002#...#".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class LocalNotificationHandler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(LocalNotificationHandler_Halvex, engine::MonoBehaviour)
public:
    static constexpr int kFirstId = 1000;

    static inline engine::StaticInstance<LocalNotificationHandler_Halvex> Instance;
    // The reminder texts; their number is the number of reminders. Without any set on the
    // component, the "services.notificationTexts" setting supplies them.
    std::vector<std::string> notificationTexts;
    std::string notificationString;
    int notificationId = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void ScheduleNotifications();
    void CancelNotifications();

    static std::int64_t SecondsToMilliSeconds(std::int64_t v) { return v * 1000; }
    static std::int64_t MinutesToSeconds(std::int64_t v) { return v * 60; }
    static std::int64_t HoursToMinutes(std::int64_t v) { return v * 60; }
    static std::int64_t DaysToHours(std::int64_t v) { return v * 24; }
    static std::int64_t HoursToMilliSeconds(std::int64_t v) { return v * 3600000; }
    static std::int64_t DaysToMilliSeconds(std::int64_t v) { return v * 86400000; }
};

}  // namespace framework
