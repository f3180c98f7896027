// Scenario steps that work the UI and the 3D objects as a finger would, and the texts report.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/scenario/scenario.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/components.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace app::scenario {

void RegisterUiSteps();

namespace {

using engine::GameObject;

std::vector<GameObject*> activeNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (auto& go : engine::World::Get().objects())
        if (go->name == name && go->activeInHierarchy() && !go->IsPendingDestroy()) out.push_back(go.get());
    return out;
}

glm::vec2 centreOf(const engine::RectTransform& rt) {
    glm::vec3 sum(0.0f);
    for (const glm::vec3& c : rt.GetWorldCorners()) sum += c;
    return glm::vec2(sum) * 0.25f;
}

// The screen point a finger presses to reach the named object: the centre of a widget's
// rectangle, or the projection of a 3D object's renderer bounds centre (else its position)
// through the highest enabled camera that shows its layer. The one on top wins a shared name.
bool pointOf(const std::string& name, glm::vec2& out, std::string& why) {
    std::vector<GameObject*> named = activeNamed(name);
    if (named.empty()) {
        why = "no active object named " + name;
        return false;
    }
    engine::UI::UpdateLayout();
    long bestRank = -1;
    for (GameObject* go : named) {
        auto* rt = go->GetComponent<engine::RectTransform>();
        long rank = rt ? engine::UI::DrawRank(go) : -1;
        if (rank > bestRank) {
            bestRank = rank;
            out = centreOf(*rt);
        }
    }
    if (bestRank >= 0) {
        if (out.x < 0 || out.y < 0 || out.x > float(engine::Screen::width()) || out.y > float(engine::Screen::height())) {
            why = name + " is not on the screen";
            return false;
        }
        return true;
    }

    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();  // by depth, lowest first
    bool shown = false, found = false;
    float bestDepth = -std::numeric_limits<float>::infinity(), bestDistance = std::numeric_limits<float>::infinity();
    for (GameObject* go : named) {
        unsigned bit = go->layer >= 0 && go->layer < 32 ? (1u << unsigned(go->layer)) : 0u;
        engine::Camera* cam = nullptr;
        for (auto it = cameras.rbegin(); it != cameras.rend() && !cam; ++it)
            if ((*it)->cullingMask & bit) cam = *it;
        if (!cam) continue;
        shown = true;
        glm::vec3 world = go->transform()->position();
        if (auto* r = go->GetComponent<engine::Renderer>(); r && r->isActiveAndEnabled()) world = r->bounds().center;
        glm::vec3 sp = cam->WorldToScreenPoint(world);
        glm::vec4 px = cam->pixelRect();
        bool onScreen = sp.z > cam->nearClipPlane * 0.5f && sp.x >= px.x && sp.y >= px.y && sp.x <= px.x + px.z &&
                        sp.y <= px.y + px.w;
        if (!onScreen) continue;
        if (cam->depth > bestDepth || (cam->depth == bestDepth && sp.z < bestDistance)) {
            bestDepth = cam->depth;
            bestDistance = sp.z;
            out = glm::vec2(sp);
            found = true;
        }
    }
    if (found) return true;
    why = shown ? name + " is not on the screen" : "no enabled camera shows " + name;
    return false;
}

bool readPoint(const nlohmann::json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

template <class W>
W* topWidget(const std::string& name, std::string& why, const char* kind) {
    std::vector<GameObject*> named = activeNamed(name);
    if (named.empty()) {
        why = "no active object named " + name;
        return nullptr;
    }
    W* best = nullptr;
    long bestRank = -2;
    for (GameObject* go : named)
        if (W* w = go->GetComponent<W>()) {
            long rank = engine::UI::DrawRank(go);
            if (rank > bestRank) {
                bestRank = rank;
                best = w;
            }
        }
    if (!best) why = name + " has no " + kind;
    return best;
}

bool tapAt(Run& run, glm::vec2 p) {
    engine::Input::InjectPointer(0, true, p);
    SettleInput(run);
    if (run.quit) return false;
    engine::Input::InjectPointer(0, false, p);
    SettleInput(run);
    return true;
}

}  // namespace

void RegisterUiSteps() {
    RegisterStep("tap", [](Run& run, const nlohmann::json& v, std::string& why) {
        if (!v.is_string()) {
            why = "tap wants an object name";
            return false;
        }
        glm::vec2 p;
        if (!pointOf(v.get<std::string>(), p, why)) return false;
        tapAt(run, p);
        return true;
    });

    RegisterStep("press", [](Run& run, const nlohmann::json& v, std::string& why) {
        if (!v.is_string()) {
            why = "press wants an object name";
            return false;
        }
        glm::vec2 p;
        if (!pointOf(v.get<std::string>(), p, why)) return false;
        engine::Input::InjectPointer(0, true, p);
        SettleInput(run);
        return true;
    });

    RegisterStep("release", [](Run& run, const nlohmann::json&, std::string&) {
        engine::Input::InjectPointer(0, false, engine::Input::mousePosition());
        SettleInput(run);
        return true;
    });

    // From and to are screen points, or `from` names an object (pressed as a tap would) and
    // `by` gives the finger's travel in pixels.
    RegisterStep("drag", [](Run& run, const nlohmann::json& v, std::string& why) {
        glm::vec2 from, to;
        const nlohmann::json start = v.is_object() ? v.value("from", nlohmann::json()) : nlohmann::json();
        bool parsed = false;
        if (start.is_string()) {
            glm::vec2 by;
            if (readPoint(v.value("by", nlohmann::json()), by)) {
                if (!pointOf(start.get<std::string>(), from, why)) return false;
                to = from + by;
                parsed = true;
            }
        } else {
            parsed = readPoint(start, from) && readPoint(v.value("to", nlohmann::json()), to);
        }
        if (!parsed) {
            why = "drag wants {\"from\": [x, y], \"to\": [x, y], \"seconds\": s} or {\"from\": NAME, \"by\": [dx, dy]}";
            return false;
        }
        double seconds = 0.5;
        if (v.contains("seconds") && !ReadSeconds(v["seconds"], seconds, why, "drag")) return false;
        engine::Input::InjectPointer(0, true, from);
        SettleInput(run);
        long n = FramesFor(run, seconds);
        for (long i = 1; i <= n && !run.quit; ++i) {
            engine::Input::InjectPointerMove(from + (to - from) * (float(i) / float(n)));
            run.Frame();
        }
        if (run.quit) return true;
        engine::Input::InjectPointer(0, false, to);
        SettleInput(run);
        return true;
    });

    RegisterStep("slider", [](Run& run, const nlohmann::json& v, std::string& why) {
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("value") ||
            !v["value"].is_number()) {
            why = "slider wants {\"name\": N, \"value\": v}";
            return false;
        }
        std::string name = v["name"].get<std::string>();
        engine::Slider* s = topWidget<engine::Slider>(name, why, "Slider");
        if (!s) return false;
        if (!s->isActiveAndEnabled() || !s->IsInteractable()) {
            why = "slider " + name + " is not interactable";
            return false;
        }
        s->SetValue(v["value"].get<float>());
        run.Frame();
        return true;
    });

    RegisterStep("dropdown", [](Run& run, const nlohmann::json& v, std::string& why) {
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("caption") ||
            !v["caption"].is_string()) {
            why = "dropdown wants {\"name\": N, \"caption\": C}";
            return false;
        }
        std::string name = v["name"].get<std::string>(), caption = v["caption"].get<std::string>();
        engine::Dropdown* d = topWidget<engine::Dropdown>(name, why, "Dropdown");
        if (!d) return false;
        int index = d->IndexOfCaption(caption);
        if (index < 0) {
            std::string all;
            for (const auto& o : d->options) all += (all.empty() ? "" : ", ") + o.text;
            why = "dropdown " + name + " has no option " + caption + " (options: " + all + ")";
            return false;
        }
        // As a finger: open the list, then tap the entry.
        glm::vec2 p;
        if (!d->IsExpanded()) {
            if (!pointOf(name, p, why) || !tapAt(run, p)) return false;
        }
        if (!d->IsExpanded()) {
            why = "dropdown " + name + " did not open when tapped (not interactable, or covered)";
            return false;
        }
        GameObject* item = nullptr;
        std::string itemName = "Item " + std::to_string(index) + ": " + caption;
        for (engine::Transform* t : d->listObject()->GetComponentsInChildren<engine::Transform>())
            if (t->gameObject()->name == itemName) item = t->gameObject();
        auto* rt = item ? item->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) {
            why = "dropdown " + name + " shows no entry " + caption;
            return false;
        }
        tapAt(run, centreOf(*rt));
        if (d->value != index) {
            why = "tapping " + caption + " in dropdown " + name + " did not choose it";
            return false;
        }
        return true;
    });

    static bool textsRegistered = false;
    if (!textsRegistered) {
        textsRegistered = true;
        RegisterTextsProvider([](nlohmann::json& texts) {
            const auto& objects = engine::World::Get().objects();
            // 3D texts first, so a UI text sharing a name is the one reported.
            for (auto& go : objects) {
                if (!go->activeInHierarchy() || go->IsPendingDestroy()) continue;
                for (auto* tm : go->GetComponents<engine::TextMesh>())
                    if (tm->isActiveAndEnabled()) texts[go->name] = tm->text;
            }
            for (auto& go : objects) {
                if (!go->activeInHierarchy() || go->IsPendingDestroy()) continue;
                for (auto* t : go->GetComponents<engine::Text>())
                    if (t->isActiveAndEnabled()) texts[go->name] = t->text;
            }
        });
    }
}

}  // namespace app::scenario
