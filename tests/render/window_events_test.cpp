// Window events become engine input without a display: the mouse is the primary pointer and
// touch 0 with y from the bottom, the right button is button 1, keys and game-controller input
// arrive by SDL's names.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/render/gles/sdl_gamepads.h"
#include "engine/render/gles/sdl_window.h"

namespace {

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct PointerCase {
    const char* name;
    SDL_Event event;
    glm::vec2 pixelsPerPoint;
    int button;  // the engine button pressed, -1 none
    bool touch;  // touch 0 began
    glm::vec2 position;
};

class PointerEvents : public ::testing::TestWithParam<PointerCase> {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void TearDown() override { engine::Input::Reset(); }
};

TEST_P(PointerEvents, ReachInputAsThePrimaryPointer) {
    const PointerCase& c = GetParam();
    engine::WindowEvents out;
    engine::TranslateSdlEvent(c.event, {100, 50}, c.pixelsPerPoint, out);
    engine::Input::BeginFrame();
    for (int b = 0; b < 3; ++b) EXPECT_EQ(engine::Input::GetMouseButtonDown(b), b == c.button) << "button " << b;
    ASSERT_EQ(engine::Input::touchCount(), c.touch ? 1 : 0);
    if (c.touch) {
        EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
        EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
        EXPECT_EQ(engine::Input::GetTouch(0).position, c.position);
    }
    EXPECT_EQ(engine::Input::mousePosition(), c.position);
    EXPECT_FALSE(out.closeRequested);
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Render, PointerEvents,
    ::testing::Values(PointerCase{"LeftButton", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), {1, 1}, 0, true, {10, 29}},
                      PointerCase{"RightButton", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 49), {1, 1}, 1, false, {0, 0}},
                      PointerCase{"MiddleButton", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 99, 0), {1, 1}, 2, false, {99, 49}},
                      PointerCase{"Motion", Motion(40, 10), {1, 1}, -1, false, {40, 39}},
                      PointerCase{"HighDensity", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), {2, 2}, 0, true, {20, 58}},
                      PointerCase{"OtherButtonIgnored", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 20), {1, 1}, -1, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    SDL_Keycode key;
    const char* name;
};

class KeyEvents : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void TearDown() override { engine::Input::Reset(); }
};

TEST_P(KeyEvents, ArriveBySdlName) {
    const KeyCase& c = GetParam();
    engine::WindowEvents out;
    engine::TranslateSdlEvent(Key(SDL_KEYDOWN, c.key), {100, 50}, {1, 1}, out);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetKeyDown(c.name));
    EXPECT_EQ(out.toggleFullscreen, c.key == SDLK_F11);

    engine::TranslateSdlEvent(Key(SDL_KEYDOWN, c.key, true), {100, 50}, {1, 1}, out);  // auto-repeat
    engine::TranslateSdlEvent(Key(SDL_KEYUP, c.key), {100, 50}, {1, 1}, out);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetKeyUp(c.name));
    EXPECT_FALSE(engine::Input::GetKey(c.name));
    engine::Input::BeginFrame();
    EXPECT_FALSE(engine::Input::GetKeyDown(c.name)) << "a repeat is not a new press";
}

INSTANTIATE_TEST_SUITE_P(Render, KeyEvents,
                         ::testing::Values(KeyCase{SDLK_ESCAPE, "Escape"}, KeyCase{SDLK_TAB, "Tab"},
                                           KeyCase{SDLK_w, "W"}, KeyCase{SDLK_s, "S"}, KeyCase{SDLK_SPACE, "Space"},
                                           KeyCase{SDLK_h, "H"}, KeyCase{SDLK_a, "A"}, KeyCase{SDLK_d, "D"},
                                           KeyCase{SDLK_c, "C"}, KeyCase{SDLK_F11, "F11"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WindowCase {
    const char* name;
    SDL_Event event;
    std::function<bool(const engine::WindowEvents&)> check;
};

class WindowChanges : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowChanges, AreReportedToTheLoop) {
    engine::WindowEvents out;
    engine::TranslateSdlEvent(GetParam().event, {100, 50}, {1, 1}, out);
    EXPECT_TRUE(GetParam().check(out));
}

SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Render, WindowChanges,
    ::testing::Values(WindowCase{"Quit", Quit(), [](auto& o) { return o.closeRequested; }},
                      WindowCase{"Close", Window(SDL_WINDOWEVENT_CLOSE), [](auto& o) { return o.closeRequested; }},
                      WindowCase{"Resized", Window(SDL_WINDOWEVENT_SIZE_CHANGED),
                                 [](auto& o) { return o.sizeChanged && !o.closeRequested; }},
                      WindowCase{"Minimized", Window(SDL_WINDOWEVENT_MINIMIZED), [](auto& o) { return o.pause == 1; }},
                      WindowCase{"Restored", Window(SDL_WINDOWEVENT_RESTORED),
                                 [](auto& o) { return o.pause == 0 && o.redraw; }},
                      WindowCase{"Uncovered", Window(SDL_WINDOWEVENT_EXPOSED), [](auto& o) { return o.redraw; }},
                      WindowCase{"ResizedIsDrawnAgain", Window(SDL_WINDOWEVENT_SIZE_CHANGED), [](auto& o) { return o.redraw; }},
                      WindowCase{"FocusAloneKeepsTheFrame", Window(SDL_WINDOWEVENT_FOCUS_GAINED),
                                 [](auto& o) { return !o.redraw && !o.closeRequested && o.pause == -1; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A game controller's events become the engine's pad by SDL's names: buttons pressed and let go,
// sticks from -1 to 1 and triggers from 0 to 1; other events are left to the window.

namespace {

TEST(GamepadEvents, ButtonsAndAxesArriveBySdlsNames) {
    engine::Input::Reset();
    engine::SdlGamepads pads;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(pads.Handle(e));
    e = SDL_Event{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 32767;
    EXPECT_TRUE(pads.Handle(e));
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = -32768;
    EXPECT_TRUE(pads.Handle(e));
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetPadButtonDown("a"));
    EXPECT_FLOAT_EQ(engine::Input::GetPadAxis("righttrigger"), 1.0f);
    EXPECT_FLOAT_EQ(engine::Input::GetPadAxis("leftx"), -1.0f);

    e = SDL_Event{};
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(pads.Handle(e));
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetPadButtonUp("a"));

    EXPECT_FALSE(pads.Handle(Key(SDL_KEYDOWN, SDLK_SPACE))) << "a key is the window's";
    engine::Input::Reset();
}

TEST(GamepadEvents, RawAxisValuesScaleToTheirRanges) {
    const struct {
        int raw;
        bool trigger;
        float value;
    } cases[] = {{0, false, 0.0f}, {32767, false, 1.0f}, {-32768, false, -1.0f}, {16384, true, 16384.0f / 32767.0f},
                 {-100, true, 0.0f}, {32767, true, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(engine::PadAxisValue(c.raw, c.trigger), c.value) << c.raw << " " << c.trigger;
}

}  // namespace
