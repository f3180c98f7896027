#include "app/scenario/registry.h"

#include "app/runtime.h"
#include "engine/core/class_info.h"
#include "engine/core/world.h"
#include "engine/time/time.h"

namespace app::scenario {

void Run::Frame() {
    app::Runtime::KeepPaceWithTheNetwork(frameDt_);
    engine::World::Get().Frame(frameDt_);
}

void Run::Frames(long n) {
    for (long i = 0; i < n && !quit; ++i) Frame();
}

double Run::now() const { return engine::Time::realtimeSinceStartupAsDouble(); }

engine::Component* Run::ReportedComponent(const std::string& className) const {
    if (auto* c = engine::World::Get().FindComponentByClass(className, true)) return c;
    for (auto& [name, fallback] : registry().classes)
        if (name == className && fallback) return fallback();
    return nullptr;
}

namespace {
nlohmann::json fieldsOf(const engine::Component& c) {
    nlohmann::json out = nlohmann::json::object();
    for (const engine::FieldInfo* f : c.GetClass().AllFields()) out[f->name] = f->get(c);
    return out;
}
}  // namespace

nlohmann::json Run::Fields() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, fallback] : registry().classes)
        if (engine::Component* c = ReportedComponent(name)) out[name] = fieldsOf(*c);
    return out;
}

nlohmann::json Run::FieldValue(const std::string& classDotField, bool& found) const {
    found = false;
    auto dot = classDotField.find('.');
    if (dot == std::string::npos) return nullptr;
    engine::Component* c = ReportedComponent(classDotField.substr(0, dot));
    if (!c) return nullptr;
    const engine::FieldInfo* f = c->GetClass().FindField(classDotField.substr(dot + 1));
    if (!f) return nullptr;
    found = true;
    return f->get(*c);
}

nlohmann::json Run::Texts() const {
    nlohmann::json texts = nlohmann::json::object();
    for (auto& provider : registry().texts) provider(texts);
    return texts;
}

}  // namespace app::scenario
