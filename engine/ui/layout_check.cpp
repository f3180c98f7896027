#include "engine/ui/layout_check.h"

#include <algorithm>
#include <map>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

struct Seen {
    UIRect area;  // what the widget covers on screen: a text's shaped lines, else its rectangle
    bool text = false;
};

float overlapX(const UIRect& a, const UIRect& b) { return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x); }
float overlapY(const UIRect& a, const UIRect& b) { return std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y); }

bool contains(const UIRect& outer, const UIRect& inner, float tol) {
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.x + inner.width <= outer.x + outer.width + tol &&
           inner.y + inner.height <= outer.y + outer.height + tol;
}

// The visible graphic on an object, if any: enabled, not faded out, something to show.
const Graphic* visibleGraphic(GameObject* go, float alpha) {
    const Graphic* found = nullptr;
    go->ForEachComponent<Graphic>([&](Graphic* g) {
        if (found || !g->isActiveAndEnabled()) return;
        if (g->color.a * g->tint().a * alpha <= 0.01f) return;
        if (auto* t = dynamic_cast<const Text*>(g); t && t->text.empty()) return;
        found = g;
    });
    return found;
}

}  // namespace

std::vector<LayoutFault> LayoutCheck::Run(float tol) {
    UI::UpdateLayout();
    std::vector<LayoutFault> out;
    std::vector<Canvas*> roots = UI::RootCanvases();
    std::reverse(roots.begin(), roots.end());  // drawing order
    for (Canvas* root : roots) {
        std::map<const GameObject*, Seen> seen;
        std::vector<std::pair<GameObject*, Text::Placement>> texts;
        UI::ForEachInDrawOrder(root, [&](const UI::Visit& v) {
            const Graphic* g = visibleGraphic(v.object, v.alpha);
            if (!g) return;
            Seen s;
            if (auto* t = dynamic_cast<const Text*>(g)) {
                Text::Placement p;
                if (!t->Place(p) || p.empty) return;
                s.area = p.extent;
                s.text = true;
                texts.emplace_back(v.object, p);
            } else if (RectTransform* rt = g->rectTransform()) {
                s.area = rt->screenRect();
            } else {
                return;
            }
            if (s.area.width > 0.5f && s.area.height > 0.5f) seen[v.object] = s;
        });
        for (auto& [go, p] : texts) {
            const std::string shown = go->GetComponent<Text>()->text;
            if (!p.fits || !contains(p.box, p.extent, tol))
                out.push_back({go->name, shown, "leaves its box", p.box, p.extent});
            Transform* parent = go->transform()->parent();
            if (!parent) continue;
            for (int i = 0; i < parent->childCount(); ++i) {
                GameObject* sib = parent->GetChild(i)->gameObject();
                if (sib == go) continue;
                auto it = seen.find(sib);
                if (it == seen.end()) continue;
                const UIRect& other = it->second.area;
                // A backdrop the text stands on is not in its way.
                if (!it->second.text && contains(other, p.box, tol)) continue;
                if (overlapX(p.extent, other) > tol && overlapY(p.extent, other) > tol)
                    out.push_back({go->name, shown, "overlaps " + sib->name, p.box, p.extent});
            }
        }
    }
    return out;
}

}  // namespace engine
