#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"

namespace engine {

RR_REGISTER(Canvas) {
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
    r.Field("referenceResolution", &Canvas::referenceResolution);
    r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.Field("scaleFactor", &Canvas::scaleFactor);
}

RR_REGISTER(CanvasGroup) {
    r.Field("alpha", &CanvasGroup::alpha);
    r.Field("interactable", &CanvasGroup::interactable);
    r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::On(const GameObject* go) {
    Effect e;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->isActiveAndEnabled()) return;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) break;
    }
    return e;
}

float Canvas::scale() const {
    if (!scaleWithScreenSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    float w = float(Screen::width()), h = float(Screen::height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::size() const {
    return glm::vec2(float(Screen::width()), float(Screen::height())) / scale();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::applyScreen() {
    Transform* t = transform();
    float s = scale();
    glm::vec3 centre(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f, 0.0f);
    // Written only when off, so the Transform's version stays still while nothing changes.
    if (glm::length(t->position() - centre) > 1e-3f) t->SetPosition(centre);
    if (std::abs(glm::dot(t->rotation(), glm::quat(1, 0, 0, 0))) < 1 - 1e-6f) t->SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 parentScale = t->parent() ? t->parent()->lossyScale() : glm::vec3(1.0f);
    auto safe = [](float v) { return std::abs(v) > 1e-12f ? v : 1.0f; };
    glm::vec3 want(s / safe(parentScale.x), s / safe(parentScale.y), 1.0f / safe(parentScale.z));
    if (glm::length(t->localScale() - want) > 1e-6f * s) t->SetLocalScale(want);
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = size();
        rt->anchoredPosition = glm::vec2(centre) / s;
    }
}

void Canvas::Fill(DrawList2D& list, int width, int height) {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    UI::syncTree(this);
    UIDrawContext& ctx = drawContext_;
    ctx.list = &list;
    ctx.alpha = 1.0f;
    float sw = float(Screen::width()), sh = float(Screen::height());
    ctx.outputScale = {sw > 0 ? float(width) / sw : 1.0f, sh > 0 ? float(height) / sh : 1.0f};
    UI::ForEachInDrawOrder(this, [&ctx](const UI::Visit& v) {
        v.object->ForEachComponent<Graphic>([&ctx, &v](Graphic* g) {
            if (!g->isActiveAndEnabled()) return;
            ctx.alpha = v.alpha;
            g->Populate(ctx);
        });
    });
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UI::canvasEnabled(this); }
void Canvas::OnDisable() { UI::canvasDisabled(this); }

}  // namespace engine
