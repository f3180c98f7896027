#pragma once
// The run review of the result screens: a "Review" button on the screen's canvas and the panel
// it opens (game::RunReview fills it from the last run's record).
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "game/level/review/run_review.h"

namespace content {

// Build it last on the canvas, so that the panel covers everything else when open.
game::RunReview* BuildReviewPanel(engine::GameObject* canvas, glm::vec2 buttonAnchor, glm::vec2 buttonPos);

}  // namespace content
