#include "game/progression/scale_fonts.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

RR_REGISTER(ScaleFonts) {
    r.Field("ratio", &ScaleFonts::ratio);
    r.Field("offset", &ScaleFonts::offset);
}

void ScaleFonts::OnGUI() {
    auto* t = GetComponent<engine::Text>();
    if (!t || ratio <= 0) return;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // The text's sizes are canvas units; the rule is in screen pixels.
    engine::Canvas* c = t->canvas();
    const float scale = c && c->scale() > 0 ? c->scale() : 1.0f;
    t->fontSize = int(std::lround(w / ratio / scale));
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition = glm::vec2(offset.x * w, offset.y * h) / scale;
}

}  // namespace game
