#pragma once
// The UI module: canvases, layout, hit-testing and the pointer hook.
//
// Layout, drawing into DrawList2D and hit-testing need no GPU; canvases draw through
// Graphics overlays, and the null backend simply never asks them to.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Canvas;
class Graphic;
struct UIRect;

class UI {
public:
    // Adds the pointer hook to the world's input hooks (call it after Input's own hook; calling
    // again moves it behind the hooks added since) and serves 3D text geometry to the renderer.
    static void Install();
    static void Uninstall();
    static bool installed();

    // Brings every active root canvas's rectangles in step with the screen and their Transforms.
    static void UpdateLayout();
    // Off: the frame's layout pass waits for a pointer to hit-test against, for runs that never
    // draw (rectangle and corner queries bring their own objects in step as ever). On by default.
    static void SetLayoutEachFrame(bool on);

    // The top raycast-target widget under a screen point, or null.
    static GameObject* Raycast(glm::vec2 screen);
    // Every raycast-target widget under the point, top first.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screen);
    // Active root canvases, top first.
    static std::vector<Canvas*> RootCanvases();
    // Where `go` is drawn among all widgets: higher is on top; -1 when it is on no active canvas.
    static long DrawRank(const GameObject* go);

    // Visits the active objects of a root canvas in drawing order (parents before children,
    // earlier siblings first) with the canvas groups' effect on each.
    struct Visit {
        GameObject* object;
        float alpha;
        bool blocksRaycasts;
    };
    static void ForEachInDrawOrder(Canvas* root, const std::function<void(const Visit&)>& fn);

private:
    friend class Canvas;
    static void canvasEnabled(Canvas* c);
    static void canvasDisabled(Canvas* c);
    static void syncTree(Canvas* root);
    static void syncDown(GameObject* go, const UIRect& parent);
};

}  // namespace engine
