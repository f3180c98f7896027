#pragma once
// A screen-space overlay canvas: the root of a tree of UI objects, drawn after every camera.
//
// Canvases scale with the screen from a reference resolution (1280 × 800 by default): the scale
// is the width ratio and the height ratio blended in log space by matchWidthOrHeight (0 = match
// width, 1 = match height). The default 0.5, the geometric mean of the two, keeps the canvas
// area closest to the reference on screens both wider and narrower than 16:10, so neither
// edge-anchored rows nor columns of widgets run into each other.
//
// Canvases draw in sorting order, lowest first; equal orders in the order they were enabled.
// A canvas below another canvas belongs to its parent's tree and is not a root of its own.
#include <glm/glm.hpp>

#include "engine/ui/graphic.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/render/draw2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas final : public Behaviour {
    RR_COMPONENT(Canvas, Behaviour)
public:
    Canvas() = default;
    // A copy draws through an overlay of its own, registered when it is enabled.
    Canvas(const Canvas& o)
        : Behaviour(o),
          sortingOrder(o.sortingOrder),
          scaleWithScreenSize(o.scaleWithScreenSize),
          referenceResolution(o.referenceResolution),
          matchWidthOrHeight(o.matchWidthOrHeight),
          scaleFactor(o.scaleFactor) {}

    int sortingOrder = 0;
    bool scaleWithScreenSize = true;
    glm::vec2 referenceResolution{1280.0f, 800.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit when not scaling with the screen

    // Screen pixels per canvas unit now.
    float scale() const;
    // The canvas in canvas units (the screen divided by the scale).
    glm::vec2 size() const;
    bool isRootCanvas() const;

    // Appends this canvas's widgets (when it is a root) to a draw list of a target w × h pixels.
    void Fill(DrawList2D& list, int width, int height);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UI;
    friend class RectTransform;
    // Places the canvas's Transform over the screen and sizes its rectangle.
    void applyScreen();
    UIDrawContext drawContext_;  // reused by every Fill
    int overlayId_ = 0;
    int overlayOrder_ = 0;
};

}  // namespace engine
