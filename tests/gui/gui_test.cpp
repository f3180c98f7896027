// The immediate-mode pass driven through real frames: what it reports, the picture it hands the
// renderer, and sliders dragged with injected pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/backend.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Draws whatever the test asks for in its OnGUI.
class GuiProbe : public MonoBehaviour {
    RR_COMPONENT(GuiProbe, MonoBehaviour)
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

constexpr int kW = 1280, kH = 800;

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        World::Get().Reset();
        Input::Reset();
        Screen::SetSize(kW, kH);
        Time::SetRealtimeFromFrames(true);
        static bool inputHooked = false;
        if (!inputHooked) World::Get().AddHook(FrameHook::Input, [] { Input::BeginFrame(); });
        inputHooked = true;
        GUI::Install();
        listener_ = Debug::AddListener([this](const LogLine& l) {
            if (l.error) errors.push_back(l.text);
        });
        probe = GameObject::Create("probe")->AddComponent<GuiProbe>();
    }
    void TearDown() override {
        World::Get().Reset();
        Debug::RemoveListener(listener_);
        Time::SetRealtimeFromFrames(false);
    }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60.0);
    }
    // GUI coordinates (y from the top) to pointer coordinates (y from the bottom).
    static glm::vec2 Pointer(glm::vec2 gui) { return {gui.x, float(kH) - gui.y}; }

    GuiProbe* probe = nullptr;
    std::vector<std::string> errors;

private:
    int listener_ = 0;
};

const OverlaySource* GuiOverlay() {
    const OverlaySource* top = nullptr;
    for (const auto& [id, source] : Graphics::overlays())
        if (!top || source.order >= top->order) top = &source;
    return top;
}

TEST_F(GuiTest, ReportsTheLabelsOfTheLastPassWithAbsolutePlaces) {
    const glm::vec4 red(1, 0, 0, 1);
    probe->draw = [&] {
        GUI::Label({10, 20, 300, 40}, "Hello", 24, red);
        GUI::BeginArea({100, 50, 400, 300});
        GUILayout::BeginHorizontal();
        GUILayout::Label("Name : 3", 200);
        GUILayout::Label("after");
        GUILayout::EndHorizontal();
        GUILayout::Label("next row");
        GUI::Label({5, 6, 50, 20}, "in area");
        GUI::BeginArea({20, 30, 100, 100});
        GUI::Label({1, 2, 50, 20}, "nested");
        GUI::EndArea();
        GUI::EndArea();
    };
    Frames();
    const auto& labels = GUI::LastFrameLabels();
    ASSERT_EQ(labels.size(), 6u);

    EXPECT_EQ(labels[0].text, "Hello");
    EXPECT_EQ(labels[0].rect, GUIRect(10, 20, 300, 40));
    EXPECT_EQ(labels[0].fontSize, 24);
    EXPECT_EQ(labels[0].color, red);

    // Rows: the first widget starts at the area's corner, the next sits to its right, the row
    // after starts below both.
    EXPECT_EQ(labels[1].text, "Name : 3");
    EXPECT_FLOAT_EQ(labels[1].rect.x, 100);
    EXPECT_FLOAT_EQ(labels[1].rect.y, 50);
    EXPECT_FLOAT_EQ(labels[1].rect.width, 200);
    EXPECT_EQ(labels[1].fontSize, GUI::defaultFontSize());
    EXPECT_GE(labels[2].rect.x, 300);
    EXPECT_FLOAT_EQ(labels[2].rect.y, 50);
    EXPECT_FLOAT_EQ(labels[3].rect.x, 100);
    EXPECT_GE(labels[3].rect.y, labels[1].rect.yMax());

    EXPECT_EQ(labels[4].rect, GUIRect(105, 56, 50, 20));
    EXPECT_EQ(labels[5].rect, GUIRect(121, 82, 50, 20));
    EXPECT_TRUE(GUI::LastFrameHasLabel("nested"));
    EXPECT_TRUE(errors.empty());

    probe->SetEnabled(false);
    Frames();
    EXPECT_TRUE(GUI::LastFrameLabels().empty());
    EXPECT_FALSE(GUI::LastFrameHasLabel("Hello"));
}

TEST_F(GuiTest, HandsTheRendererAPictureWithYFromTheBottom) {
    probe->draw = [] { GUI::Label({0, 0, 400, 30}, "Top left", 20, glm::vec4(1)); };
    Frames();
    const OverlaySource* overlay = GuiOverlay();
    ASSERT_NE(overlay, nullptr);

    DrawList2D list;
    overlay->fill(list, kW, kH);
    ASSERT_FALSE(list.vertices.empty());
    ASSERT_FALSE(list.commands.empty());
    for (const Vertex2D& v : list.vertices) {
        EXPECT_GE(v.pos.y, float(kH) - 30.5f);
        EXPECT_LE(v.pos.y, float(kH) + 0.5f);
        // Glyph quads may overhang their box by a bearing; the clip rectangle trims them.
        EXPECT_GE(v.pos.x, -2.0f);
        EXPECT_LE(v.pos.x, 402.0f);
    }
    for (const DrawCommand2D& c : list.commands) {
        ASSERT_TRUE(c.texture);
        EXPECT_GT(c.texture->width, 0);
        EXPECT_EQ(c.texture->pixels.size(),
                  size_t(c.texture->width) * size_t(c.texture->height) * size_t(c.texture->bytesPerPixel()));
        // Clipped to the label, in the renderer's y-up pixels.
        EXPECT_GT(c.clip.z, 0);
        EXPECT_NEAR(c.clip.y + c.clip.w, float(kH), 0.5f);
        EXPECT_LE(c.firstIndex + c.indexCount, list.indices.size());
    }
    for (std::uint32_t i : list.indices) ASSERT_LT(i, list.vertices.size());

    // Added after what is already in the list, and scaled to a target of another size.
    DrawList2D half;
    half.AddRect({0, 0}, {1, 1}, glm::vec4(1));
    overlay->fill(half, kW / 2, kH / 2);
    ASSERT_EQ(half.vertices.size(), list.vertices.size() + 4);
    EXPECT_NEAR(half.vertices[4].pos.y, list.vertices[0].pos.y * 0.5f, 1e-3f);
    EXPECT_EQ(half.commands[1].firstIndex, 6u);
    EXPECT_GE(half.indices[6], 4u);
}

TEST_F(GuiTest, SliderFollowsAnInjectedDrag) {
    float value = 5;
    probe->draw = [&] {
        GUI::BeginArea({0, 10, 600, 400});
        GUILayout::BeginHorizontal();
        GUILayout::Label("v : ", 200);
        value = GUILayout::HorizontalSlider(value, 0, 10);
        GUILayout::EndHorizontal();
        GUI::EndArea();
    };
    Frames();
    ASSERT_EQ(GUI::LastFrameSliders().size(), 1u);
    const GUIRect bar = GUI::LastFrameSliders()[0].rect;
    EXPECT_GE(bar.x, 200);
    EXPECT_NEAR(bar.xMax(), 600, 1);
    const float y = bar.center().y;

    struct Step {
        const char* what;
        float x;          // GUI x of the pointer
        int button;       // 1 press, 0 release, -1 move only
        float expected;   // value afterwards
        float tolerance;
    };
    const Step steps[] = {
        {"press at the middle", bar.center().x, 1, 5, 0.15f},
        {"drag past the right end", bar.xMax() + 80, -1, 10, 0},
        {"drag past the left end", bar.x - 80, -1, 0, 0},
        {"drag to a quarter", bar.x + bar.width * 0.25f, -1, 2.5f, 0.3f},
        {"release", bar.x + bar.width * 0.25f, 0, 2.5f, 0.3f},
        {"move away without a press", bar.xMax(), -1, 2.5f, 0.3f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.button < 0) Input::InjectPointerMove(Pointer({s.x, y}));
        else Input::InjectPointer(0, s.button == 1, Pointer({s.x, y}));
        Frames();
        EXPECT_NEAR(value, s.expected, s.tolerance);
        EXPECT_NEAR(GUI::LastFrameSliders()[0].value, value, 1e-6f);
    }
}

TEST_F(GuiTest, WidgetsTakeThePointerOnlyWhileUnderIt) {
    float value = 0.5f;
    probe->draw = [&] { value = GUI::HorizontalSlider({100, 100, 200, 20}, value, 0, 1); };
    Frames();
    Input::InjectPointerMove(Pointer({150, 110}));
    Frames();
    EXPECT_TRUE(GUI::WantsPointer());
    Input::InjectPointerMove(Pointer({700, 500}));
    Frames();
    EXPECT_FALSE(GUI::WantsPointer());
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(GuiTest, CallsOutsideThePassDrawNothing) {
    GUI::Label({0, 0, 100, 20}, "stray");
    EXPECT_FLOAT_EQ(GUI::HorizontalSlider({0, 0, 100, 20}, 3, 0, 1), 3);
    EXPECT_FLOAT_EQ(GUILayout::HorizontalSlider(7, 0, 1), 7);
    GUI::BeginArea({0, 0, 10, 10});
    GUI::EndArea();
    probe->draw = [] { GUI::Label({0, 0, 100, 20}, "inside"); };
    Frames();
    ASSERT_EQ(GUI::LastFrameLabels().size(), 1u);
    EXPECT_EQ(GUI::LastFrameLabels()[0].text, "inside");
    EXPECT_TRUE(errors.empty());
}

TEST_F(GuiTest, UnbalancedGroupsAreClosedAndLogged) {
    probe->draw = [] {
        GUI::EndArea();
        GUI::BeginArea({0, 0, 200, 200});
        GUILayout::BeginHorizontal();
        GUILayout::Label("left open");
    };
    Frames();
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(GUI::LastFrameHasLabel("left open"));

    errors.clear();
    probe->draw = [] {
        GUI::BeginArea({0, 0, 200, 200});
        GUILayout::Label("balanced");
        GUI::EndArea();
    };
    Frames(2);
    EXPECT_TRUE(GUI::LastFrameHasLabel("balanced"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(GuiTest, HeadlessFramesDrawThroughTheNullBackend) {
    Graphics::SetBackend(nullptr);
    ASSERT_FALSE(Graphics::backend()->drawsPixels());
    probe->draw = [] { GUI::Label({0, 0, 100, 20}, "headless"); };
    for (int i = 0; i < 3; ++i) {
        Frames();
        Graphics::backend()->RenderFrame(kW, kH);
    }
    EXPECT_TRUE(GUI::LastFrameHasLabel("headless"));
    int w = -1, h = -1;
    EXPECT_TRUE(Graphics::backend()->ReadPixels(w, h).empty());
}

// With no picture to draw (nobody looks), a pass begins its immediate-mode frame only at its first
// widget. What game code sees must not change: the same slider values, labels and pointer claims,
// frame by frame, as with the picture drawn, through passes with and without widgets, a drag, and a
// slider that goes away while held.
TEST_F(GuiTest, PassesWithoutAPictureAnswerAsWithOne) {
    struct Frame {
        bool slider, label;
        int button;  // 1 press, 0 release, -1 move only
        float x;     // GUI x of the pointer
    };
    const GUIRect bar{100, 100, 200, 20};
    const float y = 110;
    const Frame script[] = {
        {false, false, -1, 50},  {false, false, -1, 150}, {true, false, -1, 150}, {true, true, 1, 150},
        {true, true, -1, 250},   {false, false, -1, 260}, {false, true, -1, 270}, {true, false, -1, 280},
        {true, false, 0, 280},   {false, false, -1, 150}, {false, false, -1, 700}, {true, true, -1, 120},
        {true, true, 1, 120},    {true, false, -1, 130},  {true, false, 0, 130},  {false, false, -1, 130},
    };
    struct Seen {
        float value;
        bool wants;
        size_t labels, sliders;
    };
    auto play = [&](bool picture) {
        World::Get().Reset();
        Input::Reset();
        GUI::SetDrawPicture(picture);
        probe = GameObject::Create("probe")->AddComponent<GuiProbe>();
        float value = 0.5f;
        const Frame* now = nullptr;
        probe->draw = [&] {
            if (now && now->label) GUI::Label({0, 0, 100, 20}, "hello");
            if (now && now->slider) value = GUI::HorizontalSlider(bar, value, 0, 1);
        };
        std::vector<Seen> seen;
        for (const Frame& f : script) {
            now = &f;
            if (f.button < 0) Input::InjectPointerMove(Pointer({f.x, y}));
            else Input::InjectPointer(0, f.button == 1, Pointer({f.x, y}));
            Frames();
            seen.push_back({value, GUI::WantsPointer(), GUI::LastFrameLabels().size(), GUI::LastFrameSliders().size()});
        }
        GUI::SetDrawPicture(true);
        return seen;
    };
    const std::vector<Seen> drawn = play(true), unseen = play(false);
    ASSERT_EQ(drawn.size(), unseen.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(unseen[i].value, drawn[i].value);
        EXPECT_EQ(unseen[i].wants, drawn[i].wants);
        EXPECT_EQ(unseen[i].labels, drawn[i].labels);
        EXPECT_EQ(unseen[i].sliders, drawn[i].sliders);
    }
    // The drag moved the slider, and it held the pointer while dragged.
    EXPECT_GT(drawn[4].value, 0.6f);
    EXPECT_TRUE(drawn[4].wants);
}

RR_REGISTER(GuiProbe) {}

}  // namespace
}  // namespace engine
