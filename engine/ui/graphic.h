#pragma once
// Base of everything a canvas draws (Image, Text) and of what the pointer can hit.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/draw2d.h"

namespace engine {

class Canvas;
class RectTransform;

struct UIDrawContext {
    DrawList2D* list = nullptr;
    float alpha = 1.0f;             // canvas groups above the graphic
    glm::vec2 outputScale{1.0f};    // target pixels per screen pixel
    // Working space a graphic fills and hands to the list; the canvas keeps it between frames,
    // so drawing allocates nothing once warm.
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec2> outline;
};

class Graphic : public MonoBehaviour {
    RR_COMPONENT(Graphic, MonoBehaviour)
public:
    Graphic() = default;
    Graphic(const Graphic& o) : MonoBehaviour(o), color(o.color), raycastTarget(o.raycastTarget) {}

    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Colour multipliers from the widgets that drive this graphic (a button's tint, a toggle's
    // check mark); not scene values.
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 tint() const { return tint_; }
    void SetFadeAlpha(float a) { fade_ = a; }

    // The colour the graphic is drawn with under `ctx`.
    glm::vec4 drawColor(const UIDrawContext& ctx) const;
    // Appends the graphic's triangles, in target pixels.
    virtual void Populate(UIDrawContext& ctx);

    void Awake() override;

protected:
    // Local point (relative to the pivot) to target pixels.
    static glm::vec2 toTarget(const glm::mat4& localToWorld, glm::vec2 local, const UIDrawContext& ctx) {
        glm::vec4 w = localToWorld * glm::vec4(local, 0.0f, 1.0f);
        return glm::vec2(w) * ctx.outputScale;
    }

private:
    glm::vec4 tint_{1.0f};
    float fade_ = 1.0f;
};

}  // namespace engine
