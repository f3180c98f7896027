// GameAnalytics, Crashlytics and the engine's analytics on a desktop: each event is appended
// to its back-end's file in the data folder (see event_file.h).
#include "engine/sdk/ad_record.h"
#include "engine/sdk/event_file.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace analytics_side {
using namespace analytics;

class GameAnalyticsStandIn : public GameAnalytics {
public:
    void Initialize() override {
        RecordCall("gameanalytics", "Initialize");
        initialized_ = true;
    }
    bool isInitialized() override { return initialized_; }
    // Events before the start are kept (the SDK would send them once started), marked so.
    void NewDesignEvent(const std::string& name) override { AppendEvent("gameanalytics", "GameAnalytics", name, nullptr, extra()); }
    void NewDesignEvent(const std::string& name, float value) override {
        AppendEvent("gameanalytics", "GameAnalytics", name, value, extra());
    }

private:
    bool initialized_ = false;
    nlohmann::json extra() const { return initialized_ ? nlohmann::json(nullptr) : nlohmann::json{{"initialized", false}}; }
};

class CrashlyticsStandIn : public Crashlytics {
public:
    void LogCustom(const std::string& name, const std::map<std::string, std::string>& attributes) override {
        AppendEvent("crashlytics", "Crashlytics", name, nullptr, {{"attributes", attributes}});
    }
    void Log(const std::string& message) override { RecordCall("crashlytics", "Log", {{"message", message}}); }
};

class EngineAnalyticsStandIn : public EngineAnalytics {
public:
    void CustomEvent(const std::string& name, const std::map<std::string, EventValue>& data) override {
        nlohmann::json d = nlohmann::json::object();
        for (auto& [k, v] : data) std::visit([&](auto& x) { d[k] = x; }, v);
        AppendEvent("engineanalytics", "EngineAnalytics", name, nullptr, {{"data", d}});
    }
};
}  // namespace analytics_side
using analytics_side::GameAnalyticsStandIn;
using analytics_side::CrashlyticsStandIn;
using analytics_side::EngineAnalyticsStandIn;
}  // namespace

std::shared_ptr<analytics::GameAnalytics> MakeGameAnalyticsStandIn() { return std::make_shared<GameAnalyticsStandIn>(); }
std::shared_ptr<analytics::Crashlytics> MakeCrashlyticsStandIn() { return std::make_shared<CrashlyticsStandIn>(); }
std::shared_ptr<analytics::EngineAnalytics> MakeEngineAnalyticsStandIn() { return std::make_shared<EngineAnalyticsStandIn>(); }

}  // namespace engine::sdk
