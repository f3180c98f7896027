#include "content/screens/loading_scene.h"

#include "content/screens/menu_widgets.h"
#include "content/screens/screen_art.h"
#include "engine/render/components.h"
#include "game/progression/loading_page.h"

namespace content {

using engine::GameObject;
using glm::vec4;
using namespace content::screens;

void BuildLoadingScene() {
    AddRunServices();
    AddLanguageHandler();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.02f, 0.03f, 0.08f, 1};

    GameObject* canvas = ScreenCanvas("LoadingCanvas");
    engine::Image* back = Fill("Backdrop", canvas)->AddComponent<engine::Image>();
    back->sprite = art::LoadingBackdrop();
    back->raycastTarget = false;

    Label("LoadingTitle", canvas, {0.5f, 1}, {0, -150}, {800, 110}, 84, "RAIL RUN", "MenuTitle", kGold, true);
    Label("LoadingText", canvas, {0.5f, 0}, {0, 250}, {600, 60}, 40, "LOADING...", "LoadingText", vec4(1), true);

    // The bar: a dark rounded track with a gold fill that grows from the left.
    engine::Image* track = Panel("BarTrack", canvas, {0.5f, 0}, {0, 180}, {820, 52}, vec4(0, 0, 0, 0.6f));
    engine::Image* bar = Panel("Bar", track->gameObject(), {0.5f, 0.5f}, {0, 0}, {800, 34}, kGold);
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->fillAmount = 0;

    engine::Image* tipBox = Panel("TipBox", canvas, {0.5f, 0}, {0, 84}, {1000, 92}, vec4(0.05f, 0.08f, 0.16f, 0.8f));
    engine::Text* tip = Label("infotext", tipBox->gameObject(), {0.5f, 0.5f}, {0, 0}, {960, 80}, 30, "", "", vec4(0.9f, 0.93f, 1, 1));
    // A tip is a sentence: a long translation takes a second line before it gets smaller.
    tip->horizontalOverflow = engine::HorizontalWrapMode::Wrap;

    GameObject* go = GameObject::Create("loadingpage");
    auto* page = go->AddComponent<game::loadingpage>();
    page->Bar = bar;
    page->infotext = tip;
}

}  // namespace content
