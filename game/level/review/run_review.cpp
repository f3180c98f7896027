#include "game/level/review/run_review.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/level/review/run_plot.h"
#include "game/level/review/run_words.h"
#include "game/localization/language_handler.h"

namespace game {

RR_REGISTER(RunReview) {
    r.Field("Panel", &RunReview::Panel);
    r.Field("Plot", &RunReview::Plot);
    r.Field("shown", &RunReview::shown);
    r.Op("Show", &RunReview::Show);
    r.Op("Hide", &RunReview::Hide);
}

namespace {

int g_open = 0;

void Say(engine::Text* t, const std::string& text) {
    if (!t) return;
    t->text = text;
    if (t->gameObject()->activeSelf() != !text.empty()) t->gameObject()->SetActive(!text.empty());
}

void Say(const engine::Handle<engine::Text>& t, const std::string& text) { Say(t.get(), text); }

std::string Clock(float seconds) {
    const int s = std::max(0, int(std::lround(seconds)));
    const std::string ss = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

}  // namespace

bool RunReview::AnyOpen() { return g_open > 0; }

void RunReview::Show() {
    if (click) click->Play();
    if (!shown) ++g_open;
    shown = true;
    if (Panel) Panel->SetActive(true);
    fill();
}

void RunReview::Hide() {
    if (click && shown) click->Play();
    if (shown) --g_open;
    shown = false;
    if (Panel) Panel->SetActive(false);
}

void RunReview::OnDestroy() {
    if (shown) --g_open;
    shown = false;
}

void RunReview::Update() {
    if (!shown) return;
    // The panel closes with the back key, before the screen under it sees the key.
    if (engine::Input::GetKeyDownUnused("Escape")) {
        engine::Input::UseKeyDown("Escape");
        Hide();
        return;
    }
    if (LanguageHandler::CurrentLanguageIndex() != language_) fill();
}

void RunReview::fill() {
    language_ = LanguageHandler::CurrentLanguageIndex();
    const RunRecord& r = LastRunRecord();
    const RunWordLookup words = ChosenLanguageWords();
    const bool any = !r.samples.empty();
    Say(Empty, any ? std::string() : words("RV_EMPTY", "No run to review yet."));

    // The plot, drawn at the size it is shown in canvas units.
    engine::Image* plot = Plot.get();
    RunPlotScale scale;
    if (plot) {
        auto* rect = plot->GetComponent<engine::RectTransform>();
        const glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(1000, 300);
        scale = RunPlotScaleFor(r, std::max(64, int(size.x)), std::max(32, int(size.y)));
        if (!picture_) {
            picture_ = std::make_shared<engine::Texture>();
            picture_->mipmaps = false;
            picture_->wrap = engine::TextureWrap::Clamp;
            picture_->name = "RunPlot";
            // Drawn whole again on every fill; nothing reads it back once uploaded.
            picture_->keepCpuCopy = false;
        }
        DrawRunPlot(r, scale, *picture_);
        plot->sprite = engine::Sprite{picture_, 0, 0, 0, 0, 100, "RunPlot"};
        plot->color = glm::vec4(1);
    }
    const float width = float(scale.width), height = float(scale.height);
    auto place = [&](engine::Text* t, float x, float y) {
        if (auto* rt = t ? t->GetComponent<engine::RectTransform>() : nullptr) rt->anchoredPosition = {x - width / 2, height / 2 - y};
    };

    // The grid's distances under the plot, its speeds at the left.
    size_t used = 0;
    // Enough places for the grid's step (1.25 km, not 1.2).
    const float step = scale.distanceStep();
    const int places = std::fmod(step, 100.0f) == 0 ? 1 : (std::fmod(step, 10.0f) == 0 ? 2 : 3);
    if (any)
        for (float d = 0; d <= scale.maxDistance + 0.5f && used < DistanceLabels.size(); d += scale.distanceStep()) {
            engine::Text* t = DistanceLabels[used++].get();
            Say(t, RunDistanceText(d, words, places));
            place(t, scale.X(d), height + 16);
        }
    for (; used < DistanceLabels.size(); ++used) Say(DistanceLabels[used], {});
    used = 0;
    if (any)
        for (float v = scale.speedStep(); v <= scale.maxSpeed && used < SpeedLabels.size(); v += scale.speedStep()) {
            engine::Text* t = SpeedLabels[used++].get();
            Say(t, std::to_string(int(std::lround(v))));
            place(t, 22, scale.Y(v));
        }
    for (; used < SpeedLabels.size(); ++used) Say(SpeedLabels[used], {});

    // The XP of each event over its mark; a label that would run into the one before it in
    // its row goes to the other row, or is left out when both are taken there.
    used = 0;
    float rowEnd[2] = {-1e9f, -1e9f};
    for (const RunEvent& e : r.events) {
        if (used >= Marks.size()) break;
        if (e.xp == 0) continue;
        const std::string text = (e.xp > 0 ? "+" : "") + std::to_string(e.xp);
        const float x = scale.X(e.distance);
        const float half = 8.0f * float(text.size()) + 4;
        int row = x - half > rowEnd[0] ? 0 : (x - half > rowEnd[1] ? 1 : -1);
        if (row < 0) continue;
        rowEnd[row] = x + half;
        engine::Text* t = Marks[used++].get();
        Say(t, text);
        if (t) t->color = e.xp < 0 ? glm::vec4(1, 0.45f, 0.4f, 1) : glm::vec4(0.5f, 1, 0.55f, 1);
        place(t, x, row == 0 ? -14.0f : -38.0f);
    }
    for (; used < Marks.size(); ++used) Say(Marks[used], {});

    // How each stop went.
    const size_t rows = std::min(StopNames.size(), std::min(StopTexts.size(), StopDwells.size()));
    for (size_t i = 0; i < rows; ++i) {
        const bool has = i < r.stations.size();
        Say(StopNames[i], has ? r.stations[i].name : std::string());
        Say(StopTexts[i], has ? RunStopText(r, i, words) : std::string());
        Say(StopDwells[i], has ? RunDwellText(r, i, words) : std::string());
        if (engine::Text* t = StopTexts[i].get(); t && has) {
            const std::string& s = t->text;
            const bool good = s == words("RV_STOP_ON", "on the mark");
            bool off = false;
            for (const RunLoss& l : r.BiggestLosses(r.events.size()))
                if (r.events[l.event].station == int(i) && l.xp == 0) off = true;
            t->color = off || s == words("RV_STOP_MISSED", "missed") || s == words("RV_STOP_NONE", "not reached")
                           ? glm::vec4(1, 0.55f, 0.45f, 1)
                           : (good ? glm::vec4(0.5f, 1, 0.55f, 1) : glm::vec4(0.92f, 0.94f, 1, 1));
        }
    }
    Say(MoreStops, r.stations.size() > rows
                       ? RunFormat(words("RV_MORE_STOPS", "+{0} more"), std::to_string(r.stations.size() - rows))
                       : std::string());

    // The biggest losses in words.
    const std::vector<RunLoss> losses = r.BiggestLosses(Losses.size());
    for (size_t i = 0; i < Losses.size(); ++i) {
        if (i < losses.size()) Say(Losses[i], RunLossText(r, losses[i], words));
        else if (i == 0 && any) Say(Losses[i], words("RV_NO_LOSSES", "Nothing lost: a clean run!"));
        else Say(Losses[i], {});
        if (engine::Text* t = Losses[i].get())
            t->color = i < losses.size() ? glm::vec4(1.0f, 0.78f, 0.72f, 1) : glm::vec4(0.5f, 1, 0.55f, 1);
    }

    // XP, stars and time of the run, and how far it went.
    std::string summary;
    if (any) {
        summary = RunFormat(words("RV_SUMMARY", "{0} XP   {1}   {2}   over the limit for {3}"), std::to_string(r.totalXP),
                            RunDistanceText(r.FurthestDistance(), words), Clock(r.samples.back().t),
                            RunDistanceText(r.OverspeedDistance(), words));
    }
    Say(Summary, summary);
}

}  // namespace game
