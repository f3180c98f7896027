#pragma once
// Named parameters that content reads and writes to drive an object's animation state:
// integers, bools and triggers. What a parameter does is attached by content with OnParameter.
//
// A name keeps the type it was first written with; writing or reading it as another type is an
// error (logged, ignored), which catches a misspelt or mistyped parameter in content.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"

namespace engine {

class Animator : public MonoBehaviour {
    RR_COMPONENT(Animator, MonoBehaviour)
public:
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // A trigger stays set until content consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // True if the trigger was set; it is clear afterwards.
    bool ConsumeTrigger(const std::string& name);

    // Runs after every write of the parameter (same value or not); for a trigger, when it is set.
    void OnParameter(const std::string& name, std::function<void(Animator&)> handler);

    // {"speed": 2, "open": true, "jump": {"trigger": false}} — for reports and the scenario runner.
    nlohmann::json ParametersJson() const;

private:
    enum class Type { Int, Bool, Trigger };
    struct Parameter {
        Type type;
        int value = 0;
    };
    std::map<std::string, Parameter> parameters_;
    std::map<std::string, std::vector<std::function<void(Animator&)>>> handlers_;

    // The parameter of that name and type, made if new; null (and logged) on a type clash.
    Parameter* writable(const std::string& name, Type type);
    const Parameter* readable(const std::string& name, Type type) const;
    void notify(const std::string& name);
};

}  // namespace engine
