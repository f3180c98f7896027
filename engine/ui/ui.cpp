#include "engine/ui/ui.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/backend.h"
#include "engine/render/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pad_focus.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace detail {
Graphics::TextGeometry TextMeshGeometry(const TextMesh& tm);  // text_mesh_geometry.cpp
}

namespace {

// A canvas as the registry holds it: its life record, so a freed canvas is never reached.
struct CanvasEntry {
    std::shared_ptr<detail::Life> life;
    Canvas* canvas;
    Canvas* get() const { return life && life->alive ? canvas : nullptr; }
};

struct UiState {
    std::vector<CanvasEntry> canvases;  // in the order their overlays were registered
    int hook = 0;
    bool layoutEachFrame = true;
};

UiState& uiState() {
    static UiState s;
    return s;
}

void registerOverlay(Canvas* c, int& id, int& order) {
    order = c->sortingOrder;
    CanvasEntry ref{c->life(), c};
    id = Graphics::AddOverlay(OverlaySource{order, [ref](DrawList2D& list, int w, int h) {
                                                if (Canvas* cv = ref.get()) cv->Fill(list, w, h);
                                            }});
}

// Root canvases from the bottom up.
std::vector<Canvas*> bottomUp() {
    std::vector<Canvas*> out;
    for (const CanvasEntry& e : uiState().canvases)
        if (Canvas* c = e.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Children lists of the walks in progress, one per depth, kept between frames so a walk
// allocates nothing once warm. A deque: a deeper level added never moves the ones in use.
struct WalkScratch {
    std::deque<std::vector<Handle<GameObject>>> levels;
    size_t depth = 0;
};

WalkScratch& Scratch() {
    static WalkScratch s;
    return s;
}

// Calls `f` on each of `go`'s children that still lives when its turn comes. The list is a copy
// (a visitor may re-parent or create objects, or start a walk of its own), kept per depth so a
// walk allocates nothing once the levels have grown.
template <class F>
void eachChildOnce(GameObject* go, F&& f) {
    const auto& children = go->transform()->children();
    if (children.empty()) return;
    WalkScratch& scratch = Scratch();
    if (scratch.levels.size() <= scratch.depth) scratch.levels.emplace_back();
    std::vector<Handle<GameObject>>& kids = scratch.levels[scratch.depth];
    kids.clear();
    for (Transform* t : children) kids.emplace_back(t->gameObject());
    struct Deeper {
        WalkScratch& s;
        std::vector<Handle<GameObject>>& kids;
        ~Deeper() {
            --s.depth;
            kids.clear();
        }
    } deeper{scratch, kids};
    ++scratch.depth;
    for (size_t i = 0; i < kids.size(); ++i)
        if (GameObject* k = kids[i].get()) f(k);
}

void visit(GameObject* go, float alpha, bool blocks, const std::function<void(const UI::Visit&)>& fn) {
    if (!go->activeInHierarchy() || go->IsPendingDestroy()) return;
    // This object's groups: one that ignores the groups above starts afresh from here down.
    float ownAlpha = 1;
    bool ownBlocks = true, fresh = false;
    for (const auto& c : go->components()) {
        auto* g = detail::ComponentAs<CanvasGroup>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        fresh = fresh || g->ignoreParentGroups;
        ownAlpha *= g->alpha;
        ownBlocks = ownBlocks && g->blocksRaycasts;
    }
    if (fresh) {
        alpha = 1;
        blocks = true;
    }
    alpha *= ownAlpha;
    blocks = blocks && ownBlocks;
    fn({go, alpha, blocks});
    eachChildOnce(go, [&](GameObject* k) { visit(k, alpha, blocks, fn); });
}

bool hits(const UI::Visit& v, glm::vec2 p) {
    if (!v.blocksRaycasts) return false;
    bool hit = false;
    v.object->ForEachComponent<Graphic>([&](Graphic* g) {
        if (hit || !g->isActiveAndEnabled() || !g->raycastTarget) return;
        if (auto* rt = v.object->GetComponent<RectTransform>(); rt && rt->ContainsScreenPoint(p)) hit = true;
    });
    return hit;
}

// A hit test's walk: visit()'s objects, order and group rules, reading the child lists in place
// (hit tests only sync rectangles, which re-parents, creates or destroys nothing).
void hitDown(GameObject* go, bool blocks, glm::vec2 p, GameObject*& top, std::vector<GameObject*>* all) {
    if (!go->activeInHierarchy() || go->IsPendingDestroy()) return;
    bool ownBlocks = true, fresh = false;
    for (const auto& c : go->components()) {
        auto* g = detail::ComponentAs<CanvasGroup>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        fresh = fresh || g->ignoreParentGroups;
        ownBlocks = ownBlocks && g->blocksRaycasts;
    }
    if (fresh) blocks = true;
    blocks = blocks && ownBlocks;
    if (hits({go, 1, blocks}, p)) {
        top = go;
        if (all) all->push_back(go);
    }
    const auto& children = go->transform()->children();
    for (size_t i = 0; i < children.size(); ++i) hitDown(children[i]->gameObject(), blocks, p, top, all);
}

// The topmost object hit on one root canvas (and, with `all`, every one, bottom first).
GameObject* hitCanvas(Canvas* root, glm::vec2 p, std::vector<GameObject*>* all) {
    GameObject* top = nullptr;
    if (!root || !root->isActiveAndEnabled()) return top;
    const Transform* parent = root->transform()->parent();
    const CanvasGroup::Effect above = CanvasGroup::On(parent ? parent->gameObject() : nullptr);
    hitDown(root->gameObject(), above.blocksRaycasts, p, top, all);
    return top;
}

}  // namespace

void UI::canvasEnabled(Canvas* c) {
    auto& v = uiState().canvases;
    std::erase_if(v, [c](const CanvasEntry& e) { return e.get() == c || !e.get(); });
    registerOverlay(c, c->overlayId_, c->overlayOrder_);
    v.push_back({c->life(), c});
}

void UI::canvasDisabled(Canvas* c) {
    if (c->overlayId_) Graphics::RemoveOverlay(c->overlayId_);
    c->overlayId_ = 0;
    std::erase_if(uiState().canvases, [c](const CanvasEntry& e) { return e.get() == c || !e.get(); });
}

// The layout pass: the objects visit() reaches, in its order, each rectangle synced with its
// parent's rectangle handed down (an object without one gives its children an empty one, as
// RectTransform::parentRect does) instead of worked out again up the tree for every object.
void UI::syncDown(GameObject* go, const UIRect& parent) {
    if (!go->activeInHierarchy() || go->IsPendingDestroy()) return;
    UIRect own;
    if (auto* rt = go->GetComponent<RectTransform>()) own = rt->syncSelfIn(&parent);
    eachChildOnce(go, [&](GameObject* k) { syncDown(k, own); });
}

void UI::syncTree(Canvas* root) {
    if (!root || !root->isActiveAndEnabled()) return;
    if (!root->GetComponent<RectTransform>()) root->applyScreen();
    GameObject* top = root->gameObject();
    Transform* above = top->transform()->parent();
    RectTransform::syncAboveForWalk(above);
    const RectTransform* aboveRect = above ? above->gameObject()->GetComponent<RectTransform>() : nullptr;
    syncDown(top, aboveRect ? aboveRect->rect() : UIRect{});
}

void UI::UpdateLayout() {
    auto& v = uiState().canvases;
    std::erase_if(v, [](const CanvasEntry& e) { return !e.get(); });
    // A changed sorting order takes effect by registering the overlay again (it goes last among
    // its equals, which the registry mirrors by moving the entry to the end).
    std::vector<Canvas*> moved;
    for (const CanvasEntry& e : v)
        if (Canvas* c = e.get(); c->overlayId_ && c->overlayOrder_ != c->sortingOrder) moved.push_back(c);
    for (Canvas* c : moved) {
        Graphics::RemoveOverlay(c->overlayId_);
        std::erase_if(v, [c](const CanvasEntry& e) { return e.get() == c; });
        registerOverlay(c, c->overlayId_, c->overlayOrder_);
        v.push_back({c->life(), c});
    }
    for (Canvas* c : bottomUp()) syncTree(c);
}

void UI::ForEachInDrawOrder(Canvas* root, const std::function<void(const Visit&)>& fn) {
    if (!root || !root->isActiveAndEnabled()) return;
    CanvasGroup::Effect above = CanvasGroup::On(root->transform()->parent() ? root->transform()->parent()->gameObject() : nullptr);
    visit(root->gameObject(), above.alpha, above.blocksRaycasts, fn);
}

std::vector<Canvas*> UI::RootCanvases() {
    std::vector<Canvas*> out = bottomUp();
    std::reverse(out.begin(), out.end());
    return out;
}

GameObject* UI::Raycast(glm::vec2 p) {
    const RectTransform::SyncWalk walk;
    for (Canvas* c : RootCanvases())
        if (GameObject* top = hitCanvas(c, p, nullptr)) return top;
    return nullptr;
}

std::vector<GameObject*> UI::RaycastAll(glm::vec2 p) {
    const RectTransform::SyncWalk walk;
    std::vector<GameObject*> out;
    for (Canvas* c : RootCanvases()) {
        std::vector<GameObject*> inCanvas;
        hitCanvas(c, p, &inCanvas);
        out.insert(out.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return out;
}

long UI::DrawRank(const GameObject* go) {
    long rank = 0, found = -1;
    for (Canvas* c : bottomUp()) {
        ForEachInDrawOrder(c, [&](const Visit& v) {
            if (v.object == go) found = rank;
            ++rank;
        });
    }
    return found;
}

void UI::Install() {
    UiState& s = uiState();
    EventSystem::Reset();
    PadFocus::Reset();
    if (s.hook) World::Get().RemoveHook(s.hook);
    s.hook = World::Get().AddHook(FrameHook::Input, [] {
        Font::BetweenFrames();
        GameObject* hit = nullptr;
        {
            // Nothing runs between the layout pass and the pointer's hit test: the test takes the
            // rectangles the pass has just synced instead of syncing them again.
            const RectTransform::SyncWalk walk;
            if (uiState().layoutEachFrame || Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) ||
                Input::GetMouseButtonUp(0))
                UpdateLayout();
            hit = EventSystem::PointerTarget();
        }
        EventSystem::Process(hit);
        PadFocus::Process();
    });
    PadFocus::InstallOverlay();
    Graphics::SetTextMeshSource([](const TextMesh& tm) { return detail::TextMeshGeometry(tm); });
}

void UI::Uninstall() {
    UiState& s = uiState();
    if (s.hook) World::Get().RemoveHook(s.hook);
    s.hook = 0;
    Graphics::SetTextMeshSource({});
    EventSystem::Reset();
    PadFocus::RemoveOverlay();
    PadFocus::Reset();
}

bool UI::installed() { return uiState().hook != 0; }

void UI::SetLayoutEachFrame(bool on) { uiState().layoutEachFrame = on; }

}  // namespace engine
