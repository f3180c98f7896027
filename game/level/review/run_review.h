#pragma once
// The review panel of the result screens: opened by their "Review" button, it shows the last
// run's record (game/level/review/run_record.h) as a plot of speed and limit over the line with
// the events marked and their XP, how each stop went, and the biggest losses in words, in the
// chosen language. The close button or the back key shuts it; the screen under it is untouched.
//
// Content builds the panel with fixed rows of texts; this fills them from the record each time
// the panel opens or the language changes.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/review/run_record.h"

namespace game {

class RunReview : public engine::MonoBehaviour {
    RR_COMPONENT(RunReview, engine::MonoBehaviour)
public:
    engine::Handle<engine::GameObject> Panel;  // the overlay; hidden until shown
    engine::Handle<engine::Image> Plot;
    engine::Handle<engine::Text> Summary;
    engine::Handle<engine::Text> Empty;  // said instead of a plot when there is no run
    // Under the plot: the distance at each grid line; beside it, the speed at each.
    std::vector<engine::Handle<engine::Text>> DistanceLabels;
    std::vector<engine::Handle<engine::Text>> SpeedLabels;
    // Over the plot: the XP of the events, at their marks.
    std::vector<engine::Handle<engine::Text>> Marks;
    std::vector<engine::Handle<engine::Text>> StopNames, StopTexts, StopDwells;
    engine::Handle<engine::Text> MoreStops;  // "+N more" when the stations outnumber the rows
    std::vector<engine::Handle<engine::Text>> Losses;
    engine::Handle<engine::AudioSource> click;
    bool shown = false;

    void Show();
    void Hide();
    void Update() override;
    void OnDestroy() override;

    // Whether any review panel is open (the screen's own back key waits while it is).
    static bool AnyOpen();

private:
    void fill();
    std::shared_ptr<engine::Texture> picture_;
    int language_ = -1;
};

}  // namespace game
