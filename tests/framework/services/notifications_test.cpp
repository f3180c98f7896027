// Reminders scheduled when the app goes to the background and cancelled when it returns.
#include "engine/platform/settings.h"
#include "engine/storage/player_prefs.h"
#include "framework/services/halvex_lib_handler_halvex.h"
#include "framework/services/local_notification_handler_halvex.h"
#include "services_test_support.h"

namespace servicestest {
namespace {

using framework::LocalNotificationHandler_Halvex;

// Id and delay of each reminder, in call order. std::get throws if an argument has another type,
// so the plugin's int id and 64-bit delay are part of what the tests check.
std::vector<std::pair<int, long long>> Scheduled() {
    std::vector<std::pair<int, long long>> out;
    for (const auto& c : PluginCalls("SetNotification")) out.emplace_back(std::get<int>(c.args[0]), std::get<long long>(c.args[1]));
    return out;
}

std::vector<int> Cancelled() {
    std::vector<int> out;
    for (const auto& c : PluginCalls("CancelNotification")) out.push_back(std::get<int>(c.args[0]));
    return out;
}

class Reminders : public ServicesTest {
protected:
    // Valid only after Start, which creates the handler on the hub object.
    LocalNotificationHandler_Halvex& notes() { return *LocalNotificationHandler_Halvex::Instance; }
};

TEST_F(Reminders, PauseSchedulesOnePerTextAndResumeCancelsThem) {
    Start(false);
    notes().notificationTexts = {"a", "b", "c"};
    engine::JavaRuntime::ClearCalls();
    engine::World::Get().ApplicationPause(true);
    // Ids count up from 1001 and delays grow by a day in milliseconds: the third is 3 * 86400000 =
    // 259200000.
    EXPECT_EQ(Scheduled(), (std::vector<std::pair<int, long long>>{{1001, 86400000LL}, {1002, 172800000LL}, {1003, 259200000LL}}));
    // Which text goes with which reminder is left open; it just has to come from the list.
    for (const auto& c : PluginCalls("SetNotification")) {
        const std::string text = engine::JavaValueText(c.args[3]);
        EXPECT_TRUE(text == "a" || text == "b" || text == "c") << text;
    }
    // Ids are stored with a "#" after each one, the last included, so a later cancel can find
    // them.
    EXPECT_EQ(engine::PlayerPrefs::GetString("NotificationIds"), "1001#1002#1003#");
    engine::World::Get().ApplicationPause(false);
    EXPECT_EQ(Cancelled(), (std::vector<int>{1001, 1002, 1003}));
    // The "unset" default tells an emptied key from one that doesn't exist.
    EXPECT_EQ(engine::PlayerPrefs::GetString("NotificationIds", "unset"), "");
}

TEST_F(Reminders, TextsComeFromSettingsWhenTheComponentHasNone) {
    Start(false);
    // These are the services.notificationTexts values from SetUp.
    EXPECT_EQ(notes().notificationTexts, (std::vector<std::string>{"Your train is waiting!", "New lines to drive"}));
}

TEST_F(Reminders, NoTextsScheduleNothingAndLeaveTheKey) {
    Start(false);
    notes().notificationTexts.clear();
    engine::PlayerPrefs::SetString("NotificationIds", "");
    engine::JavaRuntime::ClearCalls();
    engine::World::Get().ApplicationPause(true);
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("NotificationIds", "unset"), "");
}

TEST_F(Reminders, CancelSkipsPiecesThatAreNotPositiveIds) {
    Start(false);
    // Split at "#", this gives an empty piece, a word, zero, a negative number, digits with a
    // letter and a number too large for a 32-bit int. Only 1001 and 1002 are left to cancel.
    engine::PlayerPrefs::SetString("NotificationIds", "1001##abc#0#-5#12x#99999999999#1002#");
    engine::JavaRuntime::ClearCalls();
    notes().CancelNotifications();
    EXPECT_EQ(Cancelled(), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("NotificationIds", "unset"), "");
}

TEST_F(Reminders, NothingWithoutThePlugin) {
    // Done before Start, so start-up already runs without the class. SetUp registers it again for
    // the next test.
    engine::JavaRuntime::UnregisterClass(framework::HalvexLibHandler_Halvex::kPluginClass);
    Start(false);
    engine::JavaRuntime::ClearCalls();
    engine::World::Get().ApplicationPause(true);
    EXPECT_TRUE(Scheduled().empty());
    // The key was not even written, unlike the emptied key after a cancel.
    EXPECT_EQ(engine::PlayerPrefs::GetString("NotificationIds", "unset"), "unset");
}

struct ModelCase {
    const char* model;
    bool starts;
};

class PushStart : public ServicesTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(PushStart, SkipsLavaDevices) {
    // Both settings have to be in place before Start, which is when push begins.
    engine::Settings::Set("device.model", GetParam().model);
    engine::Settings::Set("services.oneSignalId", "push-app-id");
    Start(false);
    auto push = SdkOf("push");
    ASSERT_EQ(push.size(), GetParam().starts ? 1u : 0u);
    if (GetParam().starts) {
        EXPECT_EQ(push[0]["appId"], "push-app-id");
    }
}

// The match is case-sensitive: "LAVA Z2" is skipped, while "lava z2" starts push.
INSTANTIATE_TEST_SUITE_P(Models, PushStart,
                         ::testing::Values(ModelCase{"Pixel 7", true}, ModelCase{"LAVA Z2", false},
                                           ModelCase{"lava z2", true}));

}  // namespace
}  // namespace servicestest
