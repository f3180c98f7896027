/*
 * Builds the run review, its opening button and its panel, and hands the parts to a RunReview
 * component. The number of marks, labels and rows is fixed here: they are made once, empty, and
 * stored in lists in index order, to be filled later. Heights are worked out from the top down,
 * plot, then legend, then the two columns, so moving the plot moves everything below it. The panel
 * is returned closed.
 */
#include "content/screens/review_panel.h"

#include <string>

#include "content/screens/screen_kit.h"
#include "content/screens/screen_text.h"
#include "engine/ui/rect_transform.h"

namespace content {

using engine::GameObject;
using glm::vec2;
using glm::vec4;
using namespace screens;

namespace {

// Room in the panel's fixed rows.
constexpr int kMarks = 24, kDistanceLabels = 12, kSpeedLabels = 6, kStopRows = 6, kLosses = 3;
// The panel is 1220 wide, so the plot leaves 50 at each side, room for the speed labels on the
// left.
constexpr vec2 kPlotSize{1120, 280};
constexpr float kPlotTop = 234;  // from the panel's centre

const vec4 kSoft{0.80f, 0.86f, 1.0f, 1};

// A layer has the plot's size and centre, so a point has the same coordinates in both: x runs from
// -560 to 560 and y from -140 to 140. Each kind of label gets its own layer.
GameObject* Layer(const std::string& name, GameObject* parent) {
    GameObject* go = MakeRect(name, parent, {0.5f, 0.5f}, {0, 0}, kPlotSize);
    return go;
}

}  // namespace

game::RunReview* BuildReviewPanel(GameObject* canvas, vec2 buttonAnchor, vec2 buttonPos) {
    // The component sits on a root object and not on the panel, so it stays active while the panel
    // is switched off and can still receive Show.
    GameObject* holder = GameObject::Create("RunReview");
    auto* review = holder->AddComponent<game::RunReview>();
    review->click = MakeClickSound(holder);

    MakeButton("Review", canvas, buttonAnchor, buttonPos, {240, 84}, "RV_BUTTON", "REVIEW", holder, "Show",
               {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .fontSize = 32});

    // A dimmed layer over the whole screen (it takes every touch while open) and the panel on it.
    engine::Image* dim = MakeImage("ReviewPanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0}, {}, {0, 0, 0, 0.7f}, true);
    // The zero size above is replaced here: the layer is tied to the canvas's edges. The review
    // button was made earlier on the same canvas, so the open layer covers it.
    dim->GetComponent<engine::RectTransform>()->Stretch();
    // Plain colours, not a picture drawn at the panel's size: the panel is built with every
    // result screen, opened or not, and a picture that big would cost several megabytes each time.
    MakeImage("ReviewPanelRim", dim->gameObject(), {0.5f, 0.5f}, {0, 0}, {1226, 776}, {}, {0.30f, 0.40f, 0.62f, 1}, true);
    // Three units smaller than the rim on each side and made after it, so the rim shows as a thin
    // border.
    GameObject* panel =
        MakeImage("ReviewPanelChild", dim->gameObject(), {0.5f, 0.5f}, {0, 0}, {1220, 770}, {}, {0.10f, 0.15f, 0.28f, 1}, true)
            ->gameObject();
    // Panel is the dim layer, the parent of rim and panel, so one switch hides them all.
    review->Panel = dim->gameObject();

    MakeText(panel, "ReviewTitle", "RV_TITLE", "RUN REVIEW", {0.5f, 0.5f}, {0, 345}, {700, 60},
             {.fontSize = 40, .color = colors::kGold, .bold = true});
    // The button's style takes the icon by address. A static sprite stays valid after this
    // function returns and is made only once, however often the panel is built.
    static const engine::Sprite close = Icon(Symbol::Close);
    MakeButton("CloseReview", panel, {1, 1}, {-52, -46}, {76, 76}, "", "", holder, "Hide",
               {.top = colors::kRedTop, .bottom = colors::kRedBottom, .icon = &close});
    review->Summary = MakeText(panel, "ReviewSummary", "", "", {0.5f, 0.5f}, {0, 302}, {1000, 34},
                               {.fontSize = 24, .color = colors::kWhite});

    // The plot, with its marks' XP over it, its distances under it and its speeds at its left.
    const float plotCentre = kPlotTop - kPlotSize.y / 2;
    // Its centre is 234 - 140 = 94, so the plot spans 234 down to -46. The summary ends at 285,
    // which leaves 51 units for the marks' XP above the plot.
    engine::Image* plot = MakeImage("ReviewPlot", panel, {0.5f, 0.5f}, {0, plotCentre}, kPlotSize, {}, {0.04f, 0.06f, 0.12f, 1});
    review->Plot = plot;
    review->Empty = MakeText(plot->gameObject(), "ReviewEmpty", "RV_EMPTY", "No run to review yet.", {0.5f, 0.5f}, {0, 0},
                             {900, 50}, {.fontSize = 30, .color = kSoft});
    GameObject* marks = Layer("ReviewMarks", plot->gameObject());
    for (int i = 0; i < kMarks; ++i)
        review->Marks.emplace_back(MakeText(marks, "ReviewMark" + std::to_string(i), "", "", {0.5f, 0.5f}, {0, 0}, {64, 22},
                                            {.fontSize = 18, .bold = true}));
    GameObject* axis = Layer("ReviewAxis", plot->gameObject());
    for (int i = 0; i < kDistanceLabels; ++i)
        review->DistanceLabels.emplace_back(MakeText(axis, "ReviewDistance" + std::to_string(i), "", "", {0.5f, 0.5f}, {0, 0},
                                                     {88, 24}, {.fontSize = 18, .color = kSoft}));
    GameObject* speeds = Layer("ReviewSpeeds", plot->gameObject());
    for (int i = 0; i < kSpeedLabels; ++i)
        review->SpeedLabels.emplace_back(MakeText(speeds, "ReviewSpeed" + std::to_string(i), "", "", {0.5f, 0.5f}, {0, 0},
                                                  {40, 22}, {.fontSize = 16, .color = kSoft}));
    // The labels were all placed at the centre of their layers and would lie in a heap, so they
    // stay off until they have a position and a text.
    for (auto& l : review->Marks) l->gameObject()->SetActive(false);
    for (auto& l : review->DistanceLabels) l->gameObject()->SetActive(false);
    for (auto& l : review->SpeedLabels) l->gameObject()->SetActive(false);

    // What the lines and the shading mean.
    const float legendY = plotCentre - kPlotSize.y / 2 - 46;
    // The legend's centre is at -92 and its top at -77. That leaves 31 units under the plot,
    // enough for the distance labels, which are 24 high.
    GameObject* legend = MakeRect("ReviewLegend", panel, {0.5f, 0.5f}, {0, legendY}, {1120, 30});
    // The samples set their colours here and do not read them from the plot, so a colour changed
    // there must be changed here as well.
    MakeImage("LegendSpeedLine", legend, {0.5f, 0.5f}, {-430, 0}, {34, 5}, {}, {0.45f, 0.85f, 1.0f, 1});
    MakeText(legend, "LegendSpeed", "RV_LEGEND_SPEED", "Speed", {0.5f, 0.5f}, {-320, 0}, {170, 30},
             {.fontSize = 22, .color = kSoft, .align = engine::TextAnchor::MiddleLeft});
    MakeImage("LegendLimitLine", legend, {0.5f, 0.5f}, {-190, 0}, {34, 4}, {}, colors::kGold);
    MakeText(legend, "LegendLimit", "RV_LEGEND_LIMIT", "Speed limit", {0.5f, 0.5f}, {-60, 0}, {220, 30},
             {.fontSize = 22, .color = kSoft, .align = engine::TextAnchor::MiddleLeft});
    MakeImage("LegendOverShade", legend, {0.5f, 0.5f}, {90, 0}, {34, 18}, {}, {1.0f, 0.22f, 0.18f, 0.6f});
    MakeText(legend, "LegendOver", "RV_LEGEND_OVER", "Over the limit", {0.5f, 0.5f}, {230, 0}, {240, 30},
             {.fontSize = 22, .color = kSoft, .align = engine::TextAnchor::MiddleLeft});
    MakeImage("LegendStopMark", legend, {0.5f, 0.5f}, {380, 0}, {14, 14}, {}, {0.40f, 0.60f, 1.0f, 1});
    MakeText(legend, "LegendStop", "RV_LEGEND_STOP", "Station stop", {0.5f, 0.5f}, {470, 0}, {150, 30},
             {.fontSize = 22, .color = kSoft, .align = engine::TextAnchor::MiddleLeft});

    // How each stop went, left; the biggest losses, right.
    const float columnTop = legendY - 40;
    // The two columns are centred at -300 and 300 and are 570 wide, so 30 units separate them and
    // 25 remain to the panel's edges.
    GameObject* stops = MakeRect("ReviewStops", panel, {0.5f, 0.5f}, {-300, columnTop - 130}, {570, 270});
    MakeText(stops, "ReviewStopsTitle", "RV_STOPS", "Station stops", {0.5f, 1}, {0, -18}, {560, 36},
             {.fontSize = 26, .color = colors::kGold, .bold = true});
    // Rows are 33 apart and 32 high, the first at -56 and the sixth at -221. Across a row the name
    // spans -283 to -87, the accuracy -83 to 173 and the dwell 187 to 283. Widening one means
    // moving its neighbours.
    for (int i = 0; i < kStopRows; ++i) {
        GameObject* row = MakeRect("ReviewStopRow" + std::to_string(i), stops, {0.5f, 1}, {0, -56.0f - 33.0f * float(i)}, {570, 32});
        review->StopNames.emplace_back(MakeText(row, "StopName", "", "", {0.5f, 0.5f}, {-185, 0}, {196, 30},
                                                {.fontSize = 22, .align = engine::TextAnchor::MiddleLeft}));
        review->StopTexts.emplace_back(MakeText(row, "StopAccuracy", "", "", {0.5f, 0.5f}, {45, 0}, {256, 30},
                                                {.fontSize = 22, .align = engine::TextAnchor::MiddleLeft}));
        review->StopDwells.emplace_back(MakeText(row, "StopDwell", "", "", {0.5f, 0.5f}, {235, 0}, {96, 30},
                                                 {.fontSize = 22, .color = kSoft, .align = engine::TextAnchor::MiddleRight}));
    }
    // Anchored to the block's lower edge, it begins 6 units under the sixth row; a seventh row
    // would run into it.
    review->MoreStops = MakeText(stops, "ReviewMoreStops", "", "", {0.5f, 0}, {0, 14}, {560, 26}, {.fontSize = 20, .color = kSoft});

    GameObject* losses = MakeRect("ReviewLosses", panel, {0.5f, 0.5f}, {300, columnTop - 130}, {570, 270});
    MakeText(losses, "ReviewLossesTitle", "RV_LOSSES", "Biggest losses", {0.5f, 1}, {0, -18}, {560, 36},
             {.fontSize = 26, .color = colors::kGold, .bold = true});
    // A loss is a sentence, so it may wrap: 60 units hold two lines at size 23. The entries stand
    // at -80, -146 and -212, 6 units apart.
    for (int i = 0; i < kLosses; ++i)
        review->Losses.emplace_back(MakeText(losses, "ReviewLoss" + std::to_string(i), "", "", {0.5f, 1},
                                             {0, -80.0f - 66.0f * float(i)}, {560, 60},
                                             {.fontSize = 23, .color = {1.0f, 0.78f, 0.72f, 1}, .align = engine::TextAnchor::MiddleLeft, .wrap = true}));

    // Switched off last, once every part is made and stored; the review button's Show is the way
    // to open it.
    dim->gameObject()->SetActive(false);
    return review;
}

}  // namespace content
