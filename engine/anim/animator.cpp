#include "engine/anim/animator.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {
const char* typeName(int type) {
    static const char* const names[] = {"integer", "bool", "trigger"};
    return names[type];
}
}  // namespace

Animator::Parameter* Animator::writable(const std::string& name, Type type) {
    auto [it, added] = parameters_.try_emplace(name, Parameter{type});
    if (!added && it->second.type != type) {
        Debug::LogError("Animator on " + (gameObject() ? gameObject()->name : std::string("?")) + ": \"" + name +
                        "\" is " + typeName(int(it->second.type)) + ", not " + typeName(int(type)));
        return nullptr;
    }
    return &it->second;
}

const Animator::Parameter* Animator::readable(const std::string& name, Type type) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return nullptr;
    if (it->second.type != type) {
        Debug::LogError("Animator on " + (gameObject() ? gameObject()->name : std::string("?")) + ": \"" + name +
                        "\" is " + typeName(int(it->second.type)) + ", not " + typeName(int(type)));
        return nullptr;
    }
    return &it->second;
}

void Animator::notify(const std::string& name) {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return;
    // A copy: a handler may attach more handlers.
    const auto handlers = it->second;
    for (const auto& h : handlers)
        if (h) h(*this);
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Parameter* p = writable(name, Type::Int)) {
        p->value = value;
        notify(name);
    }
}

int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = readable(name, Type::Int);
    return p ? p->value : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = writable(name, Type::Bool)) {
        p->value = value ? 1 : 0;
        notify(name);
    }
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = readable(name, Type::Bool);
    return p && p->value != 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = writable(name, Type::Trigger)) {
        p->value = 1;
        notify(name);
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = writable(name, Type::Trigger)) p->value = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* p = readable(name, Type::Trigger);
    return p && p->value != 0;
}

bool Animator::ConsumeTrigger(const std::string& name) {
    Parameter* p = writable(name, Type::Trigger);
    if (!p || p->value == 0) return false;
    p->value = 0;
    return true;
}

void Animator::OnParameter(const std::string& name, std::function<void(Animator&)> handler) {
    handlers_[name].push_back(std::move(handler));
}

nlohmann::json Animator::ParametersJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [name, p] : parameters_) {
        switch (p.type) {
            case Type::Int: j[name] = p.value; break;
            case Type::Bool: j[name] = p.value != 0; break;
            case Type::Trigger: j[name] = {{"trigger", p.value != 0}}; break;
        }
    }
    return j;
}

RR_REGISTER(Animator) {
    r.Computed("parameters", [](const Animator& a) { return a.ParametersJson(); });
    r.Op("SetTrigger", &Animator::SetTrigger);
    r.Op("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace engine
