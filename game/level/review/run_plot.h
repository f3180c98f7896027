#pragma once
// The review's picture of a run: speed and the speed limit over the distance along the line,
// the limit as a step line, the stretches over it shaded, and a mark for every event (green for
// XP given or a rule kept, red for XP cost or a rule broken, blue for a station stop).
#include "engine/render/texture.h"
#include "game/level/review/run_record.h"

namespace game {

struct RunPlotScale {
    int width = 0, height = 0;
    // The plotting area inside the picture, pixels from its left and top.
    int left = 0, right = 0, top = 0, bottom = 0;
    float maxDistance = 1;  // metres at the right edge
    float maxSpeed = 1;     // display units at the top edge
    float X(float distance) const;
    float Y(float speed) const;
    // Grid steps: metres between the distance lines, display units between the speed lines.
    float distanceStep() const;
    float speedStep() const;
};

RunPlotScale RunPlotScaleFor(const RunRecord& record, int width, int height);
// Draws into `texture` (resized to the scale's size); bumps its version.
void DrawRunPlot(const RunRecord& record, const RunPlotScale& scale, engine::Texture& texture);

}  // namespace game
