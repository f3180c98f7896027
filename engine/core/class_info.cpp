#include "engine/core/class_info.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/mono_behaviour.h"

namespace engine {
namespace {
std::map<std::string, const ClassInfo*>& registry() {
    static std::map<std::string, const ClassInfo*> r;
    return r;
}
}  // namespace

nlohmann::json FieldInfo::get(const Component& c) const {
    nlohmann::json out;
    read(c, out);
    return out;
}

bool FieldInfo::set(Component& c, const nlohmann::json& value) const { return write(c, value); }

namespace detail {
void AddField(ClassInfo& info, std::string_view name, FieldInfo::ReadFn reader, FieldInfo::WriteFn writer,
              const MemberSlot& member) {
    info.fields.push_back(FieldInfo{std::string(name), reader, writer, member});
}

void AddOp(ClassInfo& info, std::string_view name, int arity, OpInfo::CallFn invoke, const MemberSlot& method) {
    std::string key(name);
    info.ops[key] = OpInfo{key, arity, invoke, method};
}

bool WriteNothing(const FieldInfo&, Component&, const nlohmann::json&) { return false; }
}  // namespace detail

const OpInfo* ClassInfo::FindOp(const std::string& op) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        auto it = c->ops.find(op);
        if (it != c->ops.end()) return &it->second;
    }
    return nullptr;
}

const FieldInfo* ClassInfo::FindField(const std::string& field) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == field) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

const ClassInfo* FindClass(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void RegisterClass(const ClassInfo& info) { registry()[info.name] = &info; }

std::vector<const ClassInfo*> AllClasses() {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : registry()) out.push_back(c);
    return out;
}

// The base classes' tables, so every chain ends here.
const ClassInfo& Component::StaticClass() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = "Component";
        return i;
    }();
    static bool registered = (RegisterClass(info), true);
    (void)registered;
    return info;
}
const ClassInfo& Component::GetClass() const { return StaticClass(); }

const ClassInfo& Behaviour::StaticClass() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = "Behaviour";
        i.base = &Component::StaticClass();
        return i;
    }();
    static bool registered = (RegisterClass(info), true);
    (void)registered;
    return info;
}

const ClassInfo& MonoBehaviour::StaticClass() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = "MonoBehaviour";
        i.base = &Behaviour::StaticClass();
        return i;
    }();
    static bool registered = (RegisterClass(info), true);
    (void)registered;
    return info;
}

}  // namespace engine
