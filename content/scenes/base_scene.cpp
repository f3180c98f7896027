#include "content/scenes/base_scene.h"

#include <glm/glm.hpp>

#include "content/screens/menu_widgets.h"
#include "engine/core/game_object.h"
#include "engine/render/components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ads/menu_ad_handler_halvex.h"

namespace content {
namespace {

using engine::GameObject;
using glm::vec2;
using glm::vec4;
using screens::Rect;

engine::Text* SceneLabel(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, int size, const std::string& value,
                    vec4 color) {
    auto* t = Rect(name, parent, anchor, pos, {900, size * 1.6f})->AddComponent<engine::Text>();
    t->text = value;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = color;
    t->fontStyle = engine::FontStyle::Bold;
    t->raycastTarget = false;
    return t;
}

// A button that calls `op` on the handler object.
engine::Button* Bind(GameObject* go, engine::Graphic* face, GameObject* handler, const std::string& op) {
    auto* b = go->AddComponent<engine::Button>();
    b->targetGraphic = face;
    b->onClick.calls.push_back(engine::OpBinding{engine::Handle<GameObject>(handler), op, {}});
    return b;
}

}  // namespace

void BuildBaseScene() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = vec4(0.05f, 0.08f, 0.13f, 1);

    GameObject* handlerObj = GameObject::Create("MenuAdHandler");
    auto* handler = handlerObj->AddComponent<framework::MenuAdHandler_Halvex>();

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 10;

    // What the player sees while the start-up ad is chosen, and around a picture that does not
    // fill the screen.
    GameObject* backdrop = Rect("Backdrop", canvasObj, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop->GetComponent<engine::RectTransform>()->Stretch();
    auto* back = backdrop->AddComponent<engine::Image>();
    back->color = vec4(0.07f, 0.11f, 0.18f, 1);
    back->raycastTarget = false;
    SceneLabel("Title", backdrop, {0.5f, 0.5f}, {0, 60}, 72, "RAIL RUN", vec4(0.98f, 0.78f, 0.18f, 1));
    SceneLabel("Loading", backdrop, {0.5f, 0.5f}, {0, -40}, 30, "Loading...", vec4(0.85f, 0.9f, 1, 1));

    // The house-ad panel: the picture (a tap opens the advertised game's store page) and a
    // close control that goes on into the game.
    GameObject* panel = Rect("MenuAd", canvasObj, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->GetComponent<engine::RectTransform>()->Stretch();
    auto* shade = panel->AddComponent<engine::Image>();
    shade->color = vec4(0, 0, 0, 0.85f);
    GameObject* picture = Rect("menuAd", panel, {0.5f, 0.5f}, {0, 0}, {1100, 682});
    auto* image = picture->AddComponent<engine::Image>();
    image->color = vec4(1);
    Bind(picture, image, handlerObj, "OnAdClick");

    GameObject* close = Rect("Close", panel, {1, 1}, {-70, -70}, {84, 84});
    auto* closeFace = close->AddComponent<engine::Image>();
    closeFace->color = vec4(0.85f, 0.18f, 0.16f, 1);
    SceneLabel("CloseText", close, {0.5f, 0.5f}, {0, 0}, 44, "X", vec4(1));
    Bind(close, closeFace, handlerObj, "Close");
    panel->SetActive(false);

    handler->MenuAd = engine::Handle<GameObject>(panel);
    handler->menuAd = engine::Handle<engine::Image>(image);
}

}  // namespace content
