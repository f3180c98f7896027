#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

RR_REGISTER(RectTransform) {
    r.Field("anchorMin", &RectTransform::anchorMin);
    r.Field("anchorMax", &RectTransform::anchorMax);
    r.Field("pivot", &RectTransform::pivot);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition);
    r.Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
Canvas* rootCanvasOn(const GameObject* go) {
    Canvas* c = go->GetComponent<Canvas>();
    return c && c->isActiveAndEnabled() && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

UIRect RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return {};
    if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) return prt->rect();
    return {};
}

UIRect RectTransform::rectOfSize(glm::vec2 size) const {
    glm::vec2 min = -size * pivot;
    return {min.x, min.y, size.x, size.y};
}

UIRect RectTransform::rectIn(const UIRect& parent) const {
    return rectOfSize(parent.size() * (anchorMax - anchorMin) + sizeDelta);
}

namespace {
unsigned g_walk = 0;       // the current SyncWalk's number
int g_walkDepth = 0;       // SyncWalks alive
}  // namespace

UIRect RectTransform::rect() const {
    // In a walk, nothing a rectangle comes from (sizes, anchors, pivots, the screen) changes
    // once it and its ancestors are synced: worked out once, for it and for every child below.
    const bool inWalk = g_walkDepth > 0 && walkSynced_ == g_walk;
    if (inWalk && walkRectOf_ == g_walk) return walkRect_;
    UIRect r;
    if (Canvas* c = rootCanvasOn(gameObject())) r = rectOfSize(c->size());
    else r = rectIn(parentRect());
    if (inWalk) {
        walkRect_ = r;
        walkRectOf_ = g_walk;
    }
    return r;
}

glm::vec2 RectTransform::anchorReference(const UIRect& parent) const {
    glm::vec2 a = glm::mix(anchorMin, anchorMax, pivot);
    return parent.min() + parent.size() * a;
}

void RectTransform::syncSelf() const { syncSelfIn(nullptr); }

UIRect RectTransform::syncSelfIn(const UIRect* parent) const {
    if (Canvas* c = rootCanvasOn(gameObject())) {
        c->applyScreen();
        synced_ = false;  // should it stop being a root, its anchors take over afresh
        return syncedInWalk(rectOfSize(c->size()));
    }
    Transform* t = transform();
    const UIRect within = parent ? *parent : parentRect();
    glm::vec2 ref = anchorReference(within);
    glm::vec3 lp = t->localPosition();
    glm::vec2 local(lp);
    auto write = [&] {
        glm::vec2 want = ref + anchoredPosition;
        if (local != want) t->SetLocalPosition({want.x, want.y, lp.z});
        lastLocal_ = want;
        lastAnchored_ = anchoredPosition;
        lastReference_ = ref;
        synced_ = true;
    };
    auto* self = const_cast<RectTransform*>(this);
    if (!synced_ || anchoredPosition != lastAnchored_) {
        write();  // new, or anchoredPosition was written: it leads
    } else if (local != lastLocal_) {
        // The Transform was moved (a tween, game code, a re-parent): it leads.
        self->anchoredPosition = local - ref;
        lastAnchored_ = anchoredPosition;
        lastLocal_ = local;
        lastReference_ = ref;
    } else if (ref != lastReference_) {
        write();  // the parent changed size (a new screen size): keep the offset from the anchors
    }
    return syncedInWalk(rectIn(within));
}

// Inside a walk, a top-down pass (ancestors synced before it, up to the top) leaves the rectangle
// synced for the walk's queries, and its rectangle known: what rect() would work out for it now.
UIRect RectTransform::syncedInWalk(const UIRect& r) const {
    if (g_walkDepth > 0) {
        walkSynced_ = g_walk;
        walkRect_ = r;
        walkRectOf_ = g_walk;
    }
    return r;
}

RectTransform::SyncWalk::SyncWalk() {
    if (g_walkDepth++ == 0 && ++g_walk == 0) g_walk = 1;
}

RectTransform::SyncWalk::~SyncWalk() { --g_walkDepth; }

void RectTransform::syncChain(Transform* t) {
    if (!t) return;
    auto* rt = t->gameObject()->GetComponent<RectTransform>();
    // Synced in this walk: so are all above it.
    if (rt && g_walkDepth > 0 && rt->walkSynced_ == g_walk) return;
    syncChain(t->parent());
    if (!rt) return;
    rt->syncSelf();
    if (g_walkDepth > 0) rt->walkSynced_ = g_walk;
}

void RectTransform::syncAboveForWalk(Transform* above) {
    if (g_walkDepth > 0) syncChain(above);
}

void RectTransform::Sync() const {
    // Root first, so each step sees its parent in place.
    syncChain(transform());
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    UIRect r = rect();
    const glm::mat4& m = transform()->localToWorldMatrix();
    auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    auto c = GetWorldCorners();
    std::copy(c.begin(), c.end(), corners);
}

UIRect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
    Sync();
    const glm::mat4& m = transform()->localToWorldMatrix();
    // UI objects turn only about the view axis, so the rectangle's plane maps the screen 1:1.
    glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
    float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return false;
    local = glm::inverse(linear) * (screen - glm::vec2(m[3]));
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
    return found;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    axis = std::clamp(axis, 0, 1);
    UIRect parent = parentRect();
    sizeDelta[axis] = size - parent.size()[axis] * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

}  // namespace engine
