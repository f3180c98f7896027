#pragma once
// The immediate-mode GUI pass: what MonoBehaviour::OnGUI draws with.
//
//   void OnGUI() override {
//       engine::GUI::BeginArea({0, 10, 600, 400});
//       engine::GUILayout::BeginHorizontal();
//       engine::GUILayout::Label("Time : 8", 200);
//       TIME = engine::GUILayout::HorizontalSlider(TIME, 0, 23);
//       engine::GUILayout::EndHorizontal();
//       engine::GUI::EndArea();
//   }
//
// Rectangles are screen pixels with y from the TOP, as immediate GUIs measure them; pointer
// positions (y from the bottom) are flipped on the way in. Calls made outside the OnGUI pass, or
// before GUI::Install(), draw nothing and hand values back unchanged.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct GUIRect {
    float x = 0, y = 0, width = 0, height = 0;

    GUIRect() = default;
    GUIRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    bool operator==(const GUIRect&) const = default;
};

struct GUIStyle {
    int fontSize = 0;  // pixels; 0: the default size
    glm::vec4 color{1.0f};
    bool wordWrap = true;
};

// What the last completed GUI pass drew, for tests and the scenario report.
struct GUILabelInfo {
    std::string text;
    GUIRect rect;  // absolute screen pixels, y from the top
    int fontSize = 0;
    glm::vec4 color{1.0f};
};

struct GUISliderInfo {
    GUIRect rect;  // absolute screen pixels, y from the top
    float value = 0, min = 0, max = 1;
};

class GUI {
public:
    // Hooks the pass into the frame loop and its picture into the renderer's overlays. Safe to
    // call any number of times; the hooks survive World::Reset().
    static void Install();
    static bool installed();
    // Off: each pass still runs OnGUI and answers the queries below, but makes no picture (for
    // runs that never draw). On by default.
    static void SetDrawPicture(bool on);

    // Widgets inside an area are laid out and positioned relative to it, and clipped to it.
    static void BeginArea(const GUIRect& screenRect);
    static void EndArea();

    static void Label(const GUIRect& rect, const std::string& text);
    static void Label(const GUIRect& rect, const std::string& text, const GUIStyle& style);
    static void Label(const GUIRect& rect, const std::string& text, int fontSize, const glm::vec4& color);
    // Returns the value after any drag this frame.
    static float HorizontalSlider(const GUIRect& rect, float value, float min, float max);

    static int defaultFontSize();

    // The texts, places and values of the last completed pass (empty before the first one).
    static const std::vector<GUILabelInfo>& LastFrameLabels();
    static const std::vector<GUISliderInfo>& LastFrameSliders();
    static bool LastFrameHasLabel(const std::string& text);
    // A widget was under the pointer or being dragged in the last pass: the pointer is the GUI's.
    static bool WantsPointer();
};

class GUILayout {
public:
    static void BeginArea(const GUIRect& screenRect) { GUI::BeginArea(screenRect); }
    static void EndArea() { GUI::EndArea(); }
    // Widgets between these sit side by side in one row; elsewhere each takes a row of its own.
    static void BeginHorizontal();
    static void EndHorizontal();

    // width <= 0: as wide as the text.
    static void Label(const std::string& text, float width = 0);
    static void Label(const std::string& text, const GUIStyle& style, float width = 0);
    // width <= 0: the rest of the row.
    static float HorizontalSlider(float value, float min, float max, float width = 0);
};

}  // namespace engine
