#pragma once
// Finds the texts on screen that do not fit: a text whose shaped lines leave its box, or that
// run into a widget beside it (a sibling under the same parent: an icon, a value, another
// label). Layout only: it measures with the font module and needs no renderer, so headless runs
// and tests check every screen at any size.
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

struct LayoutFault {
    std::string object;   // the text's object
    std::string text;     // what it shows
    std::string problem;  // "leaves its box", or "overlaps " and the sibling's name
    UIRect box, extent;   // screen pixels
};

class LayoutCheck {
public:
    // Every visible text of every active root canvas; faults in drawing order, one per text
    // and problem. `tolerance` is how far (pixels) an extent may pass an edge before it counts.
    static std::vector<LayoutFault> Run(float tolerance = 1.5f);
};

}  // namespace engine
