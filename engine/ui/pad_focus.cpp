#include "engine/ui/pad_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/backend.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

constexpr float kStickThreshold = 0.5f;  // share of the stick's travel that counts as a push
constexpr float kFirstRepeat = 0.4f;     // real seconds before a held direction repeats
constexpr float kRepeatEvery = 0.2f;

struct PadFocusState {
    Handle<GameObject> focus;
    Handle<GameObject> logged;  // the focus last written to the log
    std::vector<Handle<GameObject>> seen;  // the pressable widgets when last looked
    bool visible = false;
    bool everClaimed = false;
    int claimedFrame = 0;
    bool arrowsEverClaimed = false;
    int arrowsClaimedFrame = 0;
    std::vector<Handle<GameObject>> preferred;  // safe answers, taken first when their page opens
    bool keyPressing = false;  // the press in progress came from Return, not from A
    glm::ivec2 heldDir{0};
    double nextRepeat = 0;
    bool pressing = false;  // a press by A is on, at `pressAt`
    glm::vec2 pressAt{0.0f};
    int overlay = 0;
};

PadFocusState& padFocusState() {
    static PadFocusState s;
    return s;
}

bool isFrom(GameObject* hit, GameObject* widget) {
    return hit && (hit == widget || hit->transform()->IsChildOf(widget->transform()));
}

// A widget a finger could press now: shown, interactable, not a slider (those are dragged), and
// on top at its own centre, on the screen.
bool pressable(Selectable* s, glm::vec2& centre) {
    GameObject* go = s->gameObject();
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || go->GetComponent<Slider>()) return false;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return false;
    const UIRect r = rt->screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    centre = r.center();
    // On the screen: a panel slid out of view keeps its buttons, out of reach.
    if (centre.x < 0 || centre.y < 0 || centre.x > float(Screen::width()) || centre.y > float(Screen::height())) return false;
    return isFrom(UI::Raycast(centre), go);
}

struct Candidate {
    GameObject* go;
    glm::vec2 centre;
};

std::vector<Candidate> candidates() {
    std::vector<Candidate> out;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        glm::vec2 c;
        if (pressable(s, c)) out.push_back({s->gameObject(), c});
    }
    return out;
}

const Candidate* find(const std::vector<Candidate>& all, const GameObject* go) {
    for (const Candidate& c : all)
        if (c.go == go) return &c;
    return nullptr;
}

// The widget drawn on top (a pop-up's button before the screen behind it).
GameObject* topmost(const std::vector<Candidate>& all) {
    GameObject* best = nullptr;
    long rank = -1;
    for (const Candidate& c : all)
        if (long r = UI::DrawRank(c.go); r > rank) rank = r, best = c.go;
    return best;
}

// The nearest widget in the direction (screen y grows upward), preferring those straight ahead.
GameObject* next(const std::vector<Candidate>& all, const Candidate& from, glm::vec2 dir) {
    GameObject* best = nullptr;
    float score = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (c.go == from.go) continue;
        const glm::vec2 d = c.centre - from.centre;
        const float along = glm::dot(d, dir);
        if (along <= 1.0f) continue;
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        if (float s = along + 2.0f * aside; s < score) score = s, best = c.go;
    }
    return best;
}

bool arrowsClaimed() {
    const PadFocusState& s = padFocusState();
    if (!s.arrowsEverClaimed) return false;
    const long since = long(Time::frameCount()) - long(s.arrowsClaimedFrame);
    return since >= 0 && since <= 1;
}

bool isPreferred(const GameObject* go) {
    const auto& p = padFocusState().preferred;
    return std::any_of(p.begin(), p.end(), [go](const Handle<GameObject>& h) { return h.get() == go; });
}

bool pressKeyDown() { return Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter"); }
bool pressKeyUp() { return Input::GetKeyUp("Return") || Input::GetKeyUp("Keypad Enter"); }

glm::ivec2 padDirection() {
    glm::ivec2 d{0};
    const bool keys = !arrowsClaimed();
    if (Input::GetPadButton("dpleft") || (keys && Input::GetKey("Left"))) d.x -= 1;
    if (Input::GetPadButton("dpright") || (keys && Input::GetKey("Right"))) d.x += 1;
    if (Input::GetPadButton("dpup") || (keys && Input::GetKey("Up"))) d.y += 1;
    if (Input::GetPadButton("dpdown") || (keys && Input::GetKey("Down"))) d.y -= 1;
    if (d == glm::ivec2(0)) {
        const float x = Input::GetPadAxis("leftx"), y = Input::GetPadAxis("lefty");
        if (std::fabs(x) >= kStickThreshold && std::fabs(x) >= std::fabs(y)) d.x = x > 0 ? 1 : -1;
        else if (std::fabs(y) >= kStickThreshold) d.y = y > 0 ? -1 : 1;  // the stick's y grows downward
    }
    return d;
}

void endPress() {
    PadFocusState& s = padFocusState();
    if (!s.pressing) return;
    Input::InjectPointer(0, false, s.pressAt);
    s.pressing = false;
    s.keyPressing = false;
}

}  // namespace

void PadFocus::Claim() {
    padFocusState().everClaimed = true;
    padFocusState().claimedFrame = Time::frameCount();
}

void PadFocus::ClaimArrowKeys() {
    padFocusState().arrowsEverClaimed = true;
    padFocusState().arrowsClaimedFrame = Time::frameCount();
}

void PadFocus::PreferOnOpen(GameObject* widget) {
    auto& p = padFocusState().preferred;
    p.erase(std::remove_if(p.begin(), p.end(), [](const Handle<GameObject>& h) { return !h; }), p.end());
    if (widget && !isPreferred(widget)) p.emplace_back(widget);
}

bool PadFocus::claimed() {
    if (!padFocusState().everClaimed) return false;
    const long since = long(Time::frameCount()) - long(padFocusState().claimedFrame);
    return since >= 0 && since <= 1;
}

GameObject* PadFocus::focused() { return padFocusState().focus.get(); }

bool PadFocus::visible() { return padFocusState().visible && !claimed() && padFocusState().focus; }

void PadFocus::Process() {
    PadFocusState& s = padFocusState();
    if (claimed()) {
        // Back on the screens the focus starts afresh, on what is on top then.
        endPress();
        s.heldDir = glm::ivec2(0);
        s.focus = {};
        s.seen.clear();
        return;
    }
    // A finger (or the mouse) hides the ring until the pad is used again.
    if (Input::GetMouseButtonDown(0) && !s.pressing) s.visible = false;

    const glm::ivec2 dir = padDirection();
    const double now = Time::unscaledTime();
    bool step = false;
    if (dir != s.heldDir) {
        s.heldDir = dir;
        step = dir != glm::ivec2(0);
        s.nextRepeat = now + kFirstRepeat;
    } else if (dir != glm::ivec2(0) && now >= s.nextRepeat) {
        step = true;
        s.nextRepeat = now + kRepeatEvery;
    }
    const bool key = pressKeyDown();
    const bool a = Input::GetPadButtonDown("a") || key;
    if (s.keyPressing ? pressKeyUp() : Input::GetPadButtonUp("a")) endPress();
    if (Input::GetPadButtonDown("b")) Input::InjectKeyTap("Escape");
    if (!step && !a && !s.visible) return;

    const std::vector<Candidate> all = candidates();
    const Candidate* at = find(all, s.focus.get());
    // A pop-up that opens over the focus takes it: the highest new widget above the focus.
    const long rank = at ? UI::DrawRank(at->go) : -1;
    GameObject* opened = nullptr;
    long openedRank = rank;
    GameObject* safe = nullptr;  // a preferred widget among the new ones above the focus
    long safeRank = rank;
    // A widget shown again beside the focus (a pop-up's arrow back at a page that has one) is
    // not a pop-up opening: it leaves the focus where it is.
    Transform* focusPage = at ? at->go->transform()->parent() : nullptr;
    for (const Candidate& c : all) {
        const bool known = std::any_of(s.seen.begin(), s.seen.end(), [&](const Handle<GameObject>& h) { return h.get() == c.go; }) ||
                           (focusPage && c.go->transform()->parent() == focusPage);
        const long r = UI::DrawRank(c.go);
        if (!known && r > openedRank) openedRank = r, opened = c.go;
        if (!known && r > safeRank && isPreferred(c.go)) safeRank = r, safe = c.go;
    }
    if (safe) opened = safe;
    s.seen.clear();
    for (const Candidate& c : all) s.seen.emplace_back(c.go);
    const bool used = step || a;
    if (!at || opened) {
        GameObject* top = topmost(all);
        if (!opened && top) {
            // A fresh screen: its safe answer if it has one, else what is drawn on top.
            Transform* page = top->transform()->parent();
            for (const Candidate& c : all)
                if (isPreferred(c.go) && page && c.go->transform()->parent() == page) top = c.go;
        }
        s.focus = opened ? opened : top;
        at = find(all, s.focus.get());
        step = false;  // the first push shows where the focus is
    }
    if (used) s.visible = true;
    if (step && at) {
        if (GameObject* to = next(all, *at, glm::vec2(dir))) {
            s.focus = to;
            at = find(all, to);
        }
    }
    if (s.focus.get() != s.logged.get()) {
        s.logged = s.focus;
        if (GameObject* f = s.focus.get()) Debug::Log("Pad focus " + f->name);
    }
    if (a && at && !s.pressing) {
        s.pressing = true;
        s.keyPressing = key;
        s.pressAt = at->centre;
        Input::InjectPointer(0, true, at->centre);
    }
}

void PadFocus::InstallOverlay() {
    PadFocusState& s = padFocusState();
    if (s.overlay) return;
    s.overlay = Graphics::AddOverlay(OverlaySource{std::numeric_limits<int>::max() / 2, [](DrawList2D& list, int, int) {
                                                       if (!PadFocus::visible()) return;
                                                       auto* rt = padFocusState().focus->GetComponent<RectTransform>();
                                                       if (!rt) return;
                                                       const UIRect r = rt->screenRect();
                                                       const float t = 4, g = 4;  // ring width, gap
                                                       const glm::vec2 lo = r.min() - glm::vec2(g + t), hi = r.max() + glm::vec2(g + t);
                                                       const glm::vec4 c(1.0f, 0.85f, 0.1f, 1.0f);
                                                       list.AddRect(lo, {hi.x, lo.y + t}, c);
                                                       list.AddRect({lo.x, hi.y - t}, hi, c);
                                                       list.AddRect({lo.x, lo.y + t}, {lo.x + t, hi.y - t}, c);
                                                       list.AddRect({hi.x - t, lo.y + t}, {hi.x, hi.y - t}, c);
                                                   }});
}

void PadFocus::RemoveOverlay() {
    PadFocusState& s = padFocusState();
    if (s.overlay) Graphics::RemoveOverlay(s.overlay);
    s.overlay = 0;
}

void PadFocus::Reset() {
    const int overlay = padFocusState().overlay;
    std::vector<Handle<GameObject>> preferred = std::move(padFocusState().preferred);
    padFocusState() = PadFocusState{};
    padFocusState().overlay = overlay;
    padFocusState().preferred = std::move(preferred);
}

}  // namespace engine
