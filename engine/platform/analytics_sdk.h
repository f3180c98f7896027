#pragma once
// Three of the analytics back-ends (the fourth, Facebook app events, is FB::LogAppEvent):
// GameAnalytics design events, Crashlytics custom events and the engine's own analytics.
// Main thread.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/platform/service_slot.h"

namespace engine::analytics {

class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool isInitialized() = 0;
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;

    static GameAnalytics& Get() { return ServiceSlot<GameAnalytics>::Get(); }
    static void Install(std::shared_ptr<GameAnalytics> impl) { ServiceSlot<GameAnalytics>::Install(std::move(impl)); }
    static std::shared_ptr<GameAnalytics> MakeNull();
};

class Crashlytics {
public:
    virtual ~Crashlytics() = default;
    // A custom event with text attributes.
    virtual void LogCustom(const std::string& eventName, const std::map<std::string, std::string>& customAttributes) = 0;
    virtual void Log(const std::string& message) = 0;

    static Crashlytics& Get() { return ServiceSlot<Crashlytics>::Get(); }
    static void Install(std::shared_ptr<Crashlytics> impl) { ServiceSlot<Crashlytics>::Install(std::move(impl)); }
    static std::shared_ptr<Crashlytics> MakeNull();
};

using EventValue = std::variant<int, double, bool, std::string>;

class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;
    virtual void CustomEvent(const std::string& customEventName, const std::map<std::string, EventValue>& eventData = {}) = 0;

    static EngineAnalytics& Get() { return ServiceSlot<EngineAnalytics>::Get(); }
    static void Install(std::shared_ptr<EngineAnalytics> impl) { ServiceSlot<EngineAnalytics>::Install(std::move(impl)); }
    static std::shared_ptr<EngineAnalytics> MakeNull();
};

}  // namespace engine::analytics
