#pragma once
// The OneSignal push service: log levels, privacy consent, start with the app id, and how a push
// that arrives while the app is in front is shown. Local reminders go through the native plugin.
#include <memory>
#include <string>

#include "engine/platform/service_slot.h"

namespace engine::push {

enum class LogLevel { NONE = 0, FATAL = 1, ERROR = 2, WARN = 3, INFO = 4, DEBUG = 5, VERBOSE = 6 };
enum class InFocusDisplay { None = 0, InAppAlert = 1, Notification = 2 };

class PushService {
public:
    virtual ~PushService() = default;
    virtual void SetLogLevel(LogLevel logLevel, LogLevel visualLevel) = 0;
    virtual void SetRequiresUserPrivacyConsent(bool required) = 0;
    virtual void StartInit(const std::string& appId) = 0;
    virtual void EndInit() = 0;
    virtual void SetInFocusDisplaying(InFocusDisplay display) = 0;
    virtual bool started() = 0;

    static PushService& Get() { return ServiceSlot<PushService>::Get(); }
    static void Install(std::shared_ptr<PushService> impl) { ServiceSlot<PushService>::Install(std::move(impl)); }
    static std::shared_ptr<PushService> MakeNull();
};

}  // namespace engine::push
