#pragma once
// The rectangle of a UI object, anchored to its parent's rectangle.
//
// It sits beside the object's Transform and keeps it in step: the Transform's local position is
// the pivot's place in the parent (the anchor reference point plus anchoredPosition), and the
// root canvas's Transform maps canvas units to screen pixels. So the world space of an overlay
// canvas is the screen in pixels (y from the bottom), moving or scaling a UI object's Transform
// (tweens, game code) moves or scales its rectangle, and writing anchoredPosition moves the
// Transform.
#include <array>
#include <glm/glm.hpp>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace engine {

class Canvas;

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower left corner
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform final : public Component {
    RR_COMPONENT(RectTransform, Component)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // In the object's own space, relative to the pivot.
    UIRect rect() const;
    // Lower left, upper left, upper right, lower right, in world space: screen pixels for an
    // overlay canvas.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // The screen-aligned box around the world corners.
    UIRect screenRect() const;
    // A screen point in the object's own space (relative to the pivot); false when the
    // rectangle is flattened to nothing and no point maps.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The root canvas this object is drawn on (null outside every active canvas).
    Canvas* canvas() const;

    // Size along an axis (0 = x, 1 = y) with the anchors as they are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fill the parent: anchors 0 to 1, no offsets.
    void Stretch();

    // Brings the Transform in step (ancestors first). Field writes reach the Transform at the
    // next layout pass: every frame before input and before drawing, on any rectangle or corner
    // query, and when the object wakes (the end of a scene build).
    void Sync() const;

    void OnEnable() override { Sync(); }

    // While one lives, a rectangle synced once (with its ancestors) is not synced again: for a
    // hit-test walk, where nothing but the syncs themselves runs between two queries.
    class SyncWalk {
    public:
        SyncWalk();
        ~SyncWalk();
        SyncWalk(const SyncWalk&) = delete;
        SyncWalk& operator=(const SyncWalk&) = delete;
    };

private:
    friend class UI;
    static void syncChain(Transform* t);  // ancestors first
    // In a walk, the rectangles above a top-down pass's top, so the pass's marks hold for the
    // chain above each rectangle it syncs (outside a walk nothing).
    static void syncAboveForWalk(Transform* above);
    // Own step only; the caller has synced the parents (a top-down pass).
    void syncSelf() const;
    // The same, given the parent's rectangle (null: look it up); returns this one's, as rect().
    UIRect syncSelfIn(const UIRect* parent) const;
    UIRect syncedInWalk(const UIRect& r) const;
    UIRect parentRect() const;
    UIRect rectIn(const UIRect& parent) const;  // not a root canvas
    UIRect rectOfSize(glm::vec2 size) const;
    glm::vec2 anchorReference(const UIRect& parent) const;

    mutable bool synced_ = false;
    mutable unsigned walkSynced_ = 0;  // the SyncWalk that last synced it
    mutable unsigned walkRectOf_ = 0;  // the SyncWalk walkRect_ was worked out in
    mutable UIRect walkRect_;
    mutable glm::vec2 lastAnchored_{0.0f}, lastLocal_{0.0f}, lastReference_{0.0f};
};

}  // namespace engine
