#include "framework/services/local_notification_handler_halvex.h"

#include <charconv>
#include <random>

#include "engine/platform/settings.h"
#include "engine/storage/player_prefs.h"
#include "framework/services/framework_keys.h"
#include "framework/services/halvex_lib_handler_halvex.h"

namespace framework {

RR_REGISTER(LocalNotificationHandler_Halvex) {
    r.Field("notificationTexts", &LocalNotificationHandler_Halvex::notificationTexts);
    r.Field("notificationString", &LocalNotificationHandler_Halvex::notificationString);
    r.Op("ScheduleNotifications", &LocalNotificationHandler_Halvex::ScheduleNotifications);
    r.Op("CancelNotifications", &LocalNotificationHandler_Halvex::CancelNotifications);
}

namespace {

HalvexLibHandler_Halvex* Bridge() {
    HalvexLibHandler_Halvex* bridge = HalvexLibHandler_Halvex::Instance;
    return bridge && bridge->nativeFunctionalities.valid() ? bridge : nullptr;
}

// A piece that is not a whole 32-bit number counts as 0.
int ParseId(const std::string& piece) {
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size()) return 0;
    return value;
}

}  // namespace

void LocalNotificationHandler_Halvex::Awake() {
    Instance = this;
    if (notificationTexts.empty()) {
        const nlohmann::json texts = engine::Settings::Get("services.notificationTexts");
        if (texts.is_array())
            for (const auto& t : texts)
                if (t.is_string()) notificationTexts.push_back(t.get<std::string>());
    }
}

void LocalNotificationHandler_Halvex::OnApplicationPause(bool paused) {
    if (!Bridge()) return;
    if (paused) ScheduleNotifications();
    else CancelNotifications();
}

void LocalNotificationHandler_Halvex::ScheduleNotifications() {
    HalvexLibHandler_Halvex* bridge = Bridge();
    if (!bridge) return;
    static std::mt19937 random{std::random_device{}()};
    const int count = int(notificationTexts.size());
    if (count == 0) return;
    notificationString = engine::PlayerPrefs::GetString(keys::NOTIFICATION_IDS, "");
    for (int day = 1; day <= count; ++day) {
        notificationId = kFirstId + day;
        notificationString += std::to_string(notificationId) + "#";
        std::uniform_int_distribution<int> pick(0, count - 1);
        bridge->SetLocalNotification(notificationId, DaysToMilliSeconds(day), notificationTexts[pick(random)]);
    }
    engine::PlayerPrefs::SetString(keys::NOTIFICATION_IDS, notificationString);
}

void LocalNotificationHandler_Halvex::CancelNotifications() {
    HalvexLibHandler_Halvex* bridge = Bridge();
    if (!bridge) return;
    notificationString = engine::PlayerPrefs::GetString(keys::NOTIFICATION_IDS, "");
    std::size_t start = 0;
    for (;;) {
        std::size_t hash = notificationString.find('#', start);
        std::string piece = notificationString.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
        notificationId = ParseId(piece);
        if (notificationId > 0) bridge->CancelNotification(notificationId);
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    notificationString.clear();
    engine::PlayerPrefs::SetString(keys::NOTIFICATION_IDS, "");
}

}  // namespace framework
