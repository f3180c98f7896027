#include "content/screens/train_selection_scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/level/mesh_kit.h"
#include "engine/physics/collider.h"  // train_builder.h copies handles to colliders
#include "content/trains/train_builder.h"
#include "content/screens/screen_back_key.h"
#include "content/screens/screen_economy.h"
#include "content/screens/screen_kit.h"
#include "content/screens/screen_text.h"
#include "content/trains/train_catalog.h"
#include "engine/anim/tween.h"
#include "engine/render/components.h"
#include "game/cameras/orbit_camera.h"
#include "game/progression/new_train_selection.h"

namespace content {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace screens;
using namespace kit;

namespace {

// Pulling power out of five, as the panel shows it.
int PowerRating(const TrainSpec& s) {
    return s.light ? (s.MaxSpeed > 85 ? 2 : 1) + 1 : std::min(5, 3 + int((s.MaxSpeed - 100) / 8));
}

std::shared_ptr<engine::Mesh> HallMesh() {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Showroom";
    const vec4 floor(0.20f, 0.21f, 0.25f, 1), tile(0.26f, 0.27f, 0.31f, 1), wall(0.30f, 0.36f, 0.48f, 1),
        stripe(0.95f, 0.72f, 0.15f, 1), table(0.36f, 0.36f, 0.40f, 1), rim(0.62f, 0.64f, 0.68f, 1),
        rail(0.80f, 0.82f, 0.86f, 1), sleeper(0.35f, 0.25f, 0.18f, 1);
    for (int i = -8; i < 8; ++i)
        for (int j = -8; j < 8; ++j)
            AddBox(*m, {i * 5.0f, -0.1f, j * 5.0f}, {i * 5.0f + 4.95f, 0.0f, j * 5.0f + 4.95f}, (i + j) % 2 ? floor : tile);
    // A curved back wall of panels behind the table, with a gold stripe.
    for (int k = -9; k <= 9; ++k) {
        const float a = glm::radians(25.0f + 10.0f * k);
        const vec3 c(std::sin(a) * 30, 0, std::cos(a) * 30);
        const float yaw = glm::degrees(a);
        AddBox(*m, At(c, yaw), {-2.4f, 0, -0.3f}, {2.4f, 14, 0.3f}, wall * (k % 2 ? 1.0f : 0.9f));
        AddBox(*m, At(c, yaw), {-2.4f, 3.0f, -0.45f}, {2.4f, 3.5f, 0.35f}, stripe);
    }
    AddShape(*m, engine::Meshes::Cylinder(11.5f, 0.55f, 48), At({0, 0.27f, 0}), rim);
    AddShape(*m, engine::Meshes::Cylinder(11.0f, 0.6f, 48), At({0, 0.3f, 0}), table);
    // The table's track runs across the view.
    for (float x = -10.5f; x <= 10.5f; x += 0.7f) AddBox(*m, {x - 0.12f, 0.6f, -1.3f}, {x + 0.12f, 0.66f, 1.3f}, sleeper);
    for (float z : {-0.72f, 0.72f}) AddBox(*m, {-10.8f, 0.6f, z - 0.04f}, {10.8f, 0.72f, z + 0.04f}, rail);
    return m;
}

}  // namespace

void BuildTrainSelectionScene() {
    AddLanguageServices();
    engine::RenderSettings::fog = false;
    engine::RenderSettings::ambientLight = {0.50f, 0.52f, 0.58f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->LookAt(glm::normalize(vec3(-0.3f, -1.0f, 0.5f)));
    sun->AddComponent<engine::Light>()->intensity = 1.0f;

    const Palette pal = MakePalette();
    MeshObject("Showroom", HallMesh(), pal.painted);

    GameObject* screen = GameObject::Create("TrainSelectionScreen");
    auto* ts = screen->AddComponent<game::newTrainSelection>();
    ts->clickz = MakeClickSound(screen);
    ts->TrainPrices = TrainPrices();
    auto* backKey = screen->AddComponent<ScreenBackKey>();
    backKey->target = screen;
    backKey->operation = "OnBackBtnClicked";

    // The trains stand on the table's rails, nose to the right of the camera.
    GameObject* trains = GameObject::Create("AllTrains");
    trains->transform()->SetLocalEulerAngles({0, 90, 0});
    for (int n = 1; n <= TrainCount(); ++n) {
        GameObject* model = BuildTrainModel(n, trains->transform());
        model->transform()->SetLocalPosition({0, 0.0f, 0});
        model->SetActive(false);
        ts->AllTrains.emplace_back(model);
    }

    // The camera circles a point at the trains' mid height.
    GameObject* target = GameObject::Create("Turntable");
    target->transform()->SetPosition({0, 3.4f, 0});
    GameObject* camObj = GameObject::Create("ShowroomCamera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetLocalEulerAngles({0, 20, 0});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 74;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.10f, 0.12f, 0.18f, 1};
    auto* orbit = camObj->AddComponent<game::OrbitCamera>();
    orbit->target = target->transform();
    orbit->TrainSelection = true;
    ts->Cam = orbit;

    // Sparkles drifting over the table.
    GameObject* particle = GameObject::Create("Particle");
    static const engine::Sprite glow = Glow();
    Rng rng{5};
    for (int i = 0; i < 14; ++i) {
        GameObject* p = GameObject::Create("Sparkle", particle->transform());
        p->transform()->SetPosition({rng.range(-9, 9), rng.range(1, 5), rng.range(-8, 8)});
        p->transform()->SetLocalScale(vec3(rng.range(0.3f, 0.7f)));
        auto* sr = p->AddComponent<engine::SpriteRenderer>();
        sr->sprite = glow;
        sr->color = {1.0f, 0.85f, 0.45f, 0.7f};
        engine::Tweens::MoveTo(p, p->transform()->position() + vec3(0, rng.range(1.5f, 3.0f), 0),
                               {.time = rng.range(2.0f, 4.0f), .ease = engine::Ease::InOutSine, .loop = engine::LoopType::PingPong});
    }
    ts->Particle = particle;

    // ---- the screen over the showroom ----
    GameObject* canvas = MakeCanvas("Canvas");
    static const engine::Sprite backIcon = Icon(Symbol::Back), left = Icon(Symbol::Left), right = Icon(Symbol::Right),
                                video = Icon(Symbol::Video), play = Icon(Symbol::Play), lock = Icon(Symbol::Lock);
    engine::Button* back = MakeButton("OnBackBtnClicked", canvas, {0, 1}, {70, -60}, {96, 90}, "", "", screen,
                                      "OnBackBtnClicked", {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &backIcon});
    engine::Image* ribbon = MakePanel("TitleRibbon", canvas, {0.5f, 1}, {0, -55}, {460, 84}, colors::kOrangeTop,
                                      colors::kOrangeBottom, 28, false);
    MakeText(ribbon->gameObject(), "TitleText", "TS_TITLE", "SELECT TRAIN", {0.5f, 0.5f}, {0, 0}, {440, 80},
             {.fontSize = 42, .color = colors::kWhite, .bold = true});
    ts->MoneyAvailText = MakeCoinBadge("Coins", "MoneyAvailText", canvas, {1, 1}, {-150, -50});
    MakeButton("WatchVideo", canvas, {1, 1}, {-150, -128}, {230, 66}, "TS_FREE_COINS", "+1000", screen, "WatchVideo",
               {.top = colors::kPurpleTop, .bottom = colors::kPurpleBottom, .icon = &video});

    engine::Button* prev = MakeButton("Prev", canvas, {0, 0.5f}, {80, 60}, {110, 110}, "", "", screen, "Prev",
                                      {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &left});
    engine::Button* next = MakeButton("Next", canvas, {1, 0.5f}, {-80, 60}, {110, 110}, "", "", screen, "Next",
                                      {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &right});
    ts->Prevbtn = prev->gameObject();
    ts->Nextbtn = next->gameObject();

    // Each train's title (bottom centre) and facts panel (bottom left).
    static const engine::Sprite bar = RoundedPanel(24, 36, 5, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, 2);
    const TextStyle label{.fontSize = 26, .color = {0.8f, 0.86f, 1.0f, 1}, .bold = true, .align = engine::TextAnchor::MiddleLeft};
    const TextStyle value{.fontSize = 28, .color = colors::kGold, .bold = true, .align = engine::TextAnchor::MiddleRight};
    for (int n = 1; n <= TrainCount(); ++n) {
        const TrainSpec& s = Train(n);
        const std::string id = std::to_string(n);
        engine::Image* title = MakePanel("Title" + id, canvas, {0.5f, 0}, {0, 215}, {440, 76}, {0.05f, 0.07f, 0.12f, 0.85f},
                                         {0.03f, 0.04f, 0.08f, 0.85f}, 26, false);
        MakeText(title->gameObject(), "TitleName" + id, s.titleKey, s.title, {0.5f, 0.5f}, {0, 0},
                 {420, 70}, {.fontSize = 38, .color = colors::kWhite, .bold = true});
        title->gameObject()->SetActive(false);
        ts->AllTitles.emplace_back(title->gameObject());

        engine::Image* spec = MakePanel("Spec" + id, canvas, {0, 0}, {210, 130}, {360, 200});
        GameObject* sp = spec->gameObject();
        MakeText(sp, "SpecSpeedLabel", "TS_SPEED", "TOP SPEED", {0.5f, 0.5f}, {-20, 55}, {280, 44}, label);
        MakeText(sp, "SpecSpeed", "", std::to_string(int(s.MaxSpeed)) + " km/h", {0.5f, 0.5f}, {20, 55}, {290, 44}, value);
        MakeText(sp, "SpecPowerLabel", "TS_POWER", "POWER", {0.5f, 0.5f}, {-20, 0}, {280, 44}, label);
        const int power = PowerRating(s);
        for (int b = 0; b < 5; ++b)
            MakeImage("PowerBar", sp, {0.5f, 0.5f}, {40.0f + 26 * b, 0}, {20, 30}, bar,
                      b < power ? colors::kGold : vec4(1, 1, 1, 0.2f));
        MakeText(sp, "SpecCoachesLabel", "TS_COACHES", "COACHES", {0.5f, 0.5f}, {-20, -55}, {280, 44}, label);
        MakeText(sp, "SpecCoaches", "", std::to_string(s.coaches), {0.5f, 0.5f}, {20, -55}, {290, 44}, value);
        sp->SetActive(false);
        ts->AllSpecs.emplace_back(sp);
    }

    // Price and buy, or play, bottom right.
    engine::Image* priceParent = MakePanel("PriceParent", canvas, {1, 0}, {-190, 205}, {300, 76}, {0.05f, 0.07f, 0.12f, 0.85f},
                                           {0.03f, 0.04f, 0.08f, 0.85f}, 26, false);
    MakeImage("PriceLock", priceParent->gameObject(), {0, 0.5f}, {40, 0}, {44, 44}, lock);
    MakeImage("PriceCoin", priceParent->gameObject(), {0, 0.5f}, {92, 0}, {48, 48}, Coin());
    ts->PriceParent = priceParent->gameObject();
    ts->PriceText = MakeText(priceParent->gameObject(), "PriceText", "", "0", {0.5f, 0.5f}, {45, 0}, {180, 70},
                             {.fontSize = 36, .color = colors::kGold, .bold = true});
    engine::Button* buy = MakeButton("BuyTrain", canvas, {1, 0}, {-190, 100}, {300, 100}, "TS_BUY", "BUY", screen,
                                     "BuyTrain", {.top = colors::kOrangeTop, .bottom = colors::kOrangeBottom, .fontSize = 42});
    engine::Button* playBtn = MakeButton("Continue", canvas, {1, 0}, {-190, 100}, {300, 100}, "TS_PLAY", "PLAY", screen,
                                         "Continue", {.icon = &play, .fontSize = 42});
    ts->Buy = buy->gameObject();
    ts->Play = playBtn->gameObject();
    for (engine::Button* b : {back, prev, next, buy, playBtn}) ts->AllButtons.emplace_back(b->gameObject());
}

}  // namespace content
