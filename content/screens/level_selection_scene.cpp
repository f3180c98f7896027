#include "content/screens/level_selection_scene.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/level/level_table.h"
#include "content/level/mesh_kit.h"
#include "content/screens/screen_back_key.h"
#include "engine/ui/pad_focus.h"
#include "content/screens/screen_coins.h"
#include "content/screens/screen_kit.h"
#include "content/screens/screen_text.h"
#include "engine/anim/tween.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/free_gift_button.h"
#include "game/progression/level_button.h"
#include "game/progression/level_selection.h"
#include "game/progression/objective_pop_up.h"

namespace content {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace screens;
using namespace kit;

namespace {

constexpr float kFirstX = game::MapController::kCamMinX;
// One marker per level of the level table, spread over the camera's travel.
int MapLevels() { return std::max(1, int(content::LevelTable().size())); }
float Spacing() {
    const int n = MapLevels();
    return n > 1 ? (game::MapController::kCamMaxX - game::MapController::kCamMinX) / float(n - 1) : 0.0f;
}
constexpr float kTrackStartX = -1.0f;

// The line winds gently across the map.
float TrackZ(float x) { return 0.9f * std::sin(0.55f * x); }
vec3 TrackPoint(float x) { return {x, 0.08f, TrackZ(x)}; }
float MarkerX(int i) { return kFirstX + Spacing() * float(i); }

std::shared_ptr<engine::Mesh> TrackMesh() {
    std::vector<LinePoint> line;
    for (float x = kTrackStartX - 6; x <= game::MapController::kCamMaxX + 10; x += 0.25f) {
        const vec3 p = TrackPoint(x);
        const vec3 f = glm::normalize(TrackPoint(x + 0.05f) - TrackPoint(x - 0.05f));
        line.push_back({p, f, vec3(f.z, 0, -f.x), x});
    }
    auto m = std::make_shared<engine::Mesh>();
    m->name = "MapTrack";
    const vec4 ballast(0.55f, 0.50f, 0.44f, 1), rail(0.78f, 0.80f, 0.84f, 1), sleeper(0.42f, 0.28f, 0.18f, 1);
    Sweep(*m, line, 0, {{-0.45f, -0.05f}, {0.45f, -0.05f}, {0.35f, 0.04f}, {-0.35f, 0.04f}}, {ballast});
    for (float side : {-0.16f, 0.16f})
        Sweep(*m, line, side, {{-0.025f, 0.04f}, {0.025f, 0.04f}, {0.025f, 0.09f}, {-0.025f, 0.09f}}, {rail});
    for (size_t i = 0; i < line.size(); i += 1) {
        const LinePoint& p = line[i];
        const float yaw = glm::degrees(std::atan2(p.forward.x, p.forward.z));
        AddBox(*m, At(p.pos + vec3(0, 0.0f, 0), yaw), {-0.26f, 0.03f, -0.04f}, {0.26f, 0.06f, 0.04f}, sleeper);
    }
    return m;
}

std::shared_ptr<engine::Mesh> SceneryMesh() {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "MapScenery";
    Rng rng{17};
    // Trees and cottages away from the line and the signals, scaled to the toy map.
    for (int i = 0; i < 260; ++i) {
        const float x = rng.range(-8, 44), z = rng.range(-2.5f, 14);
        if (std::fabs(z - TrackZ(x)) < 1.0f) continue;
        if (z > TrackZ(x) && z < TrackZ(x) + 2.6f) continue;  // the signals' side
        const float s = rng.range(0.07f, 0.11f);
        Mesh tree;
        AddTree(tree, rng, vec3(0));
        m->Append(tree, glm::scale(At({x, 0, z}), vec3(s)));
    }
    for (int i = 0; i < 16; ++i) {
        const float x = rng.range(-4, 40), z = rng.range(3.5f, 9);
        Mesh house;
        const vec4 wall = vec4(rng.range(0.8f, 0.95f), rng.range(0.75f, 0.9f), rng.range(0.6f, 0.8f), 1);
        AddHouse(house, vec3(0), rng.range(0, 360), 6, 8, 4, wall, vec4(0.62f, 0.22f, 0.16f, 1));
        m->Append(house, glm::scale(At({x, 0, z}), vec3(0.12f)));
    }
    return m;
}

std::shared_ptr<engine::Mesh> GroundMesh() {
    auto plane = engine::Meshes::Plane(80, 40, 40, 20);
    plane->name = "MapGround";
    plane->colors.resize(plane->positions.size());
    for (size_t i = 0; i < plane->positions.size(); ++i) {
        const vec3 p = plane->positions[i];
        const float n = Fbm(p.x * 0.08f, p.z * 0.08f, 5);
        plane->colors[i] = glm::mix(vec4(0.30f, 0.55f, 0.20f, 1), vec4(0.52f, 0.72f, 0.28f, 1), n);
    }
    return plane;
}

std::shared_ptr<engine::Mesh> ToyTrainMesh() {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "ToyTrain";
    const vec4 red(0.85f, 0.14f, 0.10f, 1), gold(1.0f, 0.8f, 0.2f, 1), black(0.1f, 0.1f, 0.12f, 1),
        blue(0.2f, 0.4f, 0.85f, 1);
    AddBox(*m, {-0.22f, 0.10f, -0.40f}, {0.22f, 0.42f, 0.30f}, red);
    AddBox(*m, {-0.23f, 0.22f, -0.10f}, {0.23f, 0.26f, 0.30f}, gold);
    AddBox(*m, {-0.24f, 0.42f, -0.40f}, {0.24f, 0.62f, -0.12f}, blue);  // cab
    AddBox(*m, {-0.26f, 0.62f, -0.44f}, {0.26f, 0.66f, -0.08f}, black);
    AddShape(*m, engine::Meshes::Cylinder(0.06f, 0.18f, 8), At({0, 0.5f, 0.18f}), black);
    for (float z : {-0.3f, 0.0f, 0.2f})
        for (float x : {-0.22f, 0.22f})
            AddShape(*m, engine::Meshes::Cylinder(0.09f, 0.05f, 10),
                     glm::rotate(At({x, 0.1f, z}), glm::radians(90.0f), vec3(0, 0, 1)), black);
    return m;
}

std::shared_ptr<engine::Mesh> SignalMesh() {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "MapSignal";
    const vec4 post(0.30f, 0.31f, 0.34f, 1), head(0.06f, 0.06f, 0.07f, 1), lens(0.18f, 0.18f, 0.2f, 1),
        plate(0.12f, 0.36f, 0.75f, 1), base(0.45f, 0.45f, 0.47f, 1);
    AddBox(*m, {-0.22f, 0, -0.22f}, {0.22f, 0.12f, 0.22f}, base);
    AddBox(*m, {-0.05f, 0.12f, -0.05f}, {0.05f, 1.50f, 0.05f}, post);
    AddBox(*m, {-0.20f, 1.30f, -0.14f}, {0.20f, 2.15f, 0.06f}, head);
    // Dark lenses; the lit one is drawn over its lens.
    for (float y : {1.95f, 1.55f}) AddShape(*m, engine::Meshes::Cylinder(0.12f, 0.02f, 14),
                                            glm::rotate(At({0, y, -0.15f}), glm::radians(90.0f), vec3(1, 0, 0)), lens);
    // The number plate below the head.
    AddBox(*m, {-0.34f, 0.52f, -0.08f}, {0.34f, 0.98f, -0.05f}, plate);
    return m;
}

std::shared_ptr<engine::Mesh> LampMesh(vec4 color) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "MapLamp";
    AddShape(*m, engine::Meshes::Cylinder(0.11f, 0.02f, 14), glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(1, 0, 0)),
             color);
    return m;
}


}  // namespace

void BuildLevelSelectionScene() {
    AddLanguageServices();
    engine::RenderSettings::ambientLight = {0.55f, 0.58f, 0.62f, 1};
    engine::RenderSettings::fog = false;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->LookAt(glm::normalize(vec3(0.4f, -1.0f, 0.6f)));
    sun->AddComponent<engine::Light>()->intensity = 0.9f;

    const Palette pal = MakePalette();
    MeshObject("Ground", GroundMesh(), pal.painted)->transform()->SetPosition({18, 0, 4});
    MeshObject("Track", TrackMesh(), pal.painted);
    MeshObject("Scenery", SceneryMesh(), pal.painted);

    // The camera looks down across the line; only its x moves.
    GameObject* camObj = GameObject::Create("MapCamera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({kFirstX, 7.0f, -7.5f});
    camObj->transform()->LookAt(vec3(kFirstX, 0, 1.2f));
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 42;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    const glm::quat facing = camObj->transform()->rotation();
    // Writing stands upright on its plate, turned only about the vertical towards the camera:
    // tilted back with the camera's pitch, its top half would sink behind the plate.
    glm::vec3 ahead = camObj->transform()->forward();
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : vec3(0, 0, 1);
    const glm::quat upright = glm::quatLookAtLH(ahead, vec3(0, 1, 0));

    GameObject* controllerObj = GameObject::Create("LevelSelection");
    auto* map = controllerObj->AddComponent<game::LevelSelection>();
    map->btnclicksnd = MakeClickSound(controllerObj);
    map->MyCam = camObj;
    controllerObj->AddComponent<ScreenBackKey>()->target = controllerObj;
    controllerObj->GetComponent<ScreenBackKey>()->operation = "Back";

    // Markers: child i is level i + 1.
    GameObject* levels = GameObject::Create("LevelContainer");
    map->LevelContainer = levels;
    static const engine::Sprite starSprite = Star(true), glowSprite = Glow();
    auto green = LampMesh({0.3f, 1.0f, 0.4f, 1}), red = LampMesh({1.0f, 0.18f, 0.12f, 1});
    auto signal = SignalMesh();
    for (int i = 0; i < MapLevels(); ++i) {
        const float x = MarkerX(i);
        GameObject* marker = GameObject::Create("LevelMarker" + std::to_string(i + 1), levels->transform());
        marker->transform()->SetPosition({x, 0, TrackZ(x) + 1.1f});
        auto* box = marker->AddComponent<engine::BoxCollider>();
        box->size = {1.0f, 2.6f, 0.8f};
        box->center = {0, 1.1f, 0};
        auto* button = marker->AddComponent<game::LevelButton>();
        MeshObject("Signal", signal, pal.painted, marker->transform());
        GameObject* g = MeshObject("GreenSignal", green, pal.lamps, marker->transform());
        g->transform()->SetLocalPosition({0, 1.95f, -0.165f});
        GameObject* r = MeshObject("RedLight", red, pal.lamps, marker->transform());
        r->transform()->SetLocalPosition({0, 1.55f, -0.165f});
        button->GreenSignal = g;
        button->RedLight = r;

        GameObject* flare = GameObject::Create("FlareEffect", marker->transform());
        flare->transform()->SetLocalPosition({0, 1.95f, -0.3f});
        flare->transform()->SetRotation(facing);
        auto* glow = flare->AddComponent<engine::SpriteRenderer>();
        glow->sprite = glowSprite;
        glow->color = {0.6f, 1.0f, 0.5f, 0.9f};
        flare->transform()->SetLocalScale(vec3(1.2f));
        engine::Tweens::ScaleTo(flare, vec3(1.9f), {.time = 0.7f, .ease = engine::Ease::InOutSine, .loop = engine::LoopType::PingPong});
        flare->SetActive(false);
        button->FlareEffect = flare;

        for (int s = 0; s < 3; ++s) {
            GameObject* star = GameObject::Create("StarImage" + std::to_string(s + 1), marker->transform());
            star->transform()->SetLocalPosition({-0.42f + 0.42f * s, 2.5f + (s == 1 ? 0.12f : 0.0f), -0.1f});
            star->transform()->SetRotation(facing);
            star->transform()->SetLocalScale(vec3(0.42f));
            star->AddComponent<engine::SpriteRenderer>()->sprite = starSprite;
            star->SetActive(false);
            button->StarImages.emplace_back(star);
        }
        const std::string number = std::to_string(i + 1);
        // The number on the plate, and small again on the foot of the post.
        engine::TextMesh* front = MakeText3D(marker->transform(), "MarkerNumber", "", number, {0, 0.75f, -0.11f}, 64, 0.07f,
                                             {1.0f, 1.0f, 1.0f, 1});
        front->gameObject()->transform()->SetRotation(upright);
        engine::TextMesh* foot = MakeText3D(marker->transform(), "MarkerNumberFoot", "", number, {0, 0.07f, -0.24f}, 32,
                                            0.03f, {0.95f, 0.95f, 0.95f, 1});
        foot->gameObject()->transform()->SetRotation(upright);
        button->LevelText2 = foot;
        button->LevelText = front;
    }

    // Paths: child i runs along the line from the start to level i + 1.
    GameObject* paths = GameObject::Create("PathsContainer");
    map->PathsContainer = paths;
    for (int i = 0; i < MapLevels(); ++i) {
        GameObject* path = GameObject::Create("Path" + std::to_string(i + 1), paths->transform());
        const float end = MarkerX(i);
        const int steps = std::max(2, int((end - kTrackStartX) / 0.6f));
        for (int k = 0; k <= steps; ++k) {
            GameObject* p = GameObject::Create("Point", path->transform());
            p->transform()->SetPosition(TrackPoint(kTrackStartX + (end - kTrackStartX) * float(k) / float(steps)));
        }
    }
    GameObject* train = MeshObject("Train", ToyTrainMesh(), pal.painted);
    train->transform()->SetPosition(TrackPoint(kTrackStartX));
    train->transform()->SetLocalScale(vec3(1.4f));
    map->Train = train;

    // ---- the screen over the map ----
    GameObject* canvas = MakeCanvas("Canvas");
    static const engine::Sprite backIcon = Icon(Symbol::Back), video = Icon(Symbol::Video), play = Icon(Symbol::Play),
                                close = Icon(Symbol::Close), gift = GiftBox(), clock = Icon(Symbol::Clock),
                                station = Icon(Symbol::Station), left = Icon(Symbol::Left), right = Icon(Symbol::Right);
    MakeButton("Back", canvas, {0, 1}, {70, -60}, {96, 90}, "", "", controllerObj, "Back",
               {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &backIcon});
    engine::Image* ribbon = MakePanel("TitleRibbon", canvas, {0.5f, 1}, {0, -55}, {460, 84}, colors::kOrangeTop,
                                      colors::kOrangeBottom, 28, false);
    MakeText(ribbon->gameObject(), "TitleText", "LS_TITLE", "SELECT LEVEL", {0.5f, 0.5f}, {0, 0}, {440, 80},
             {.fontSize = 42, .color = colors::kWhite, .bold = true});
    MakeCoinBadge("Coins", "CoinsText", canvas, {1, 1}, {-150, -50})->gameObject()->AddComponent<CoinBalanceText>();
    MakeButton("GetFreeCoins", canvas, {1, 1}, {-150, -128}, {230, 66}, "LS_FREE_COINS", "+1000", controllerObj,
               "GetFreeCoins", {.top = colors::kPurpleTop, .bottom = colors::kPurpleBottom, .icon = &video});
    // The newest level's pop-up again once it was closed: a pad or keyboard player cannot tap a
    // signal on the map.
    engine::Button* reopen = MakeButton("AutoObjective", canvas, {1, 0}, {-90, 90}, {110, 110}, "", "", controllerObj,
                                        "AutoObjective", {.icon = &play});
    engine::PadFocus::PreferOnOpen(reopen->gameObject());
    engine::Image* hint = MakePanel("HintPanel", canvas, {0.5f, 0}, {0, 44}, {700, 54}, {0, 0, 0, 0.45f},
                                    {0, 0, 0, 0.45f}, 26, false);
    MakeText(hint->gameObject(), "HintText", "LS_HINT", "Drag to scroll the map, tap a green signal to play",
             {0.5f, 0.5f}, {0, 0}, {680, 50}, {.fontSize = 24});

    GameObject* giftHolder = MakeRect("FreeGiftButton", canvas, {0, 1}, {70, -180}, {120, 150});
    auto* giftButton = giftHolder->AddComponent<game::FreeGiftButton>();
    giftButton->Receiver = controllerObj;
    GameObject* giftFace = MakeRect("FreeGiftFace", giftHolder, {0.5f, 0.5f}, {0, 0}, {120, 150});
    MakeButton("showfreegift", giftFace, {0.5f, 1}, {0, -50}, {100, 100}, "", "", giftHolder, "Press",
               {.top = colors::kRedTop, .bottom = colors::kRedBottom, .icon = &gift});
    giftButton->Caption = MakeText(giftFace, "FreeGiftTime", "", "", {0.5f, 0}, {0, 18}, {140, 36},
                                   {.fontSize = 24, .color = colors::kGold, .bold = true});
    giftButton->Face = giftFace;

    // The objective pop-up: modal over the map until closed or played.
    engine::Image* dim = MakeImage("Objective", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0}, {}, {0, 0, 0, 0.45f}, true);
    dim->GetComponent<engine::RectTransform>()->Stretch();
    GameObject* objective = dim->gameObject();
    auto* popUp = objective->AddComponent<game::ObjectivePopUp>();
    FillLevelTable(*popUp, LevelTable());
    popUp->btnclicksnd = MakeClickSound(objective);
    GameObject* child = MakePanel("Child", objective, {0.5f, 0.5f}, {0, -20}, {600, 540})->gameObject();
    popUp->Child = child;
    engine::Image* head = MakePanel("LevelRibbon", child, {0.5f, 1}, {0, 0}, {380, 84}, colors::kGreenTop,
                                    colors::kGreenBottom, 28, false);
    popUp->LevelText = MakeText(head->gameObject(), "LevelText", "", "Level 1", {0.5f, 0.5f}, {0, 0}, {360, 80},
                                {.fontSize = 42, .color = colors::kWhite, .bold = true});
    popUp->LevelImages = {DifficultyBadge(1, {0.36f, 0.78f, 0.30f, 1}), DifficultyBadge(2, {1.0f, 0.62f, 0.15f, 1}),
                          DifficultyBadge(3, {0.92f, 0.22f, 0.18f, 1})};
    popUp->LvlImg = MakeImage("LvlImg", child, {0, 1}, {70, -70}, {72, 72}, popUp->LevelImages[0]);
    MakeText(child, "ObjectiveTitle", "OBJ_TITLE", "OBJECTIVE", {0.5f, 1}, {0, -120}, {500, 44},
             {.fontSize = 30, .color = {0.8f, 0.86f, 1.0f, 1}, .bold = true});

    const TextStyle value{.fontSize = 34, .color = colors::kGold, .bold = true, .align = engine::TextAnchor::MiddleLeft};
    for (int row = 0; row < 3; ++row) {
        const float y = 100 - 60.0f * row;
        for (int s = 0; s <= row; ++s)
            MakeImage("TargetStar", child, {0.5f, 0.5f}, {-190.0f + 44 * s, y}, {44, 44}, starSprite);
        engine::Text* t = MakeText(child, "Star" + std::to_string(row + 1) + "Target", "", "0XP", {0.5f, 0.5f},
                                   {90, y}, {260, 50}, value);
        (row == 0 ? popUp->Star1Target : row == 1 ? popUp->Star2Target : popUp->Star3Target) = t;
    }
    const TextStyle label{.fontSize = 30, .color = colors::kWhite, .bold = true, .align = engine::TextAnchor::MiddleLeft};
    MakeImage("StopsIcon", child, {0.5f, 0.5f}, {-190, -82}, {48, 48}, station);
    MakeText(child, "StopsLabel", "OBJ_STOPS", "STOPS", {0.5f, 0.5f}, {-75, -82}, {150, 50}, label);
    popUp->StopsText = MakeText(child, "StopsText", "", "0", {0.5f, 0.5f}, {100, -82}, {180, 50}, value);
    MakeImage("TimeIcon", child, {0.5f, 0.5f}, {-190, -134}, {48, 48}, clock);
    MakeText(child, "TimeLabel", "OBJ_TIME", "TIME", {0.5f, 0.5f}, {-75, -134}, {150, 50}, label);
    popUp->TimeText = MakeText(child, "TimeText", "", "0:00", {0.5f, 0.5f}, {100, -134}, {180, 50}, value);
    engine::Button* playBtn = MakeButton("GotoLeve", child, {0.5f, 0}, {0, 58}, {300, 88}, "OBJ_PLAY", "PLAY",
                                         objective, "GotoLeve", {.icon = &play, .fontSize = 40});
    popUp->PlayButton = playBtn->gameObject();
    engine::PadFocus::PreferOnOpen(playBtn->gameObject());
    MakeButton("CloseObj", child, {1, 1}, {-20, -20}, {76, 76}, "", "", objective, "CloseObj",
               {.top = colors::kRedTop, .bottom = colors::kRedBottom, .icon = &close});
    // The levels either side without closing the pop-up: the way to another level for a pad or
    // keyboard player, who cannot tap a signal on the map.
    map->PrevLevelButton =
        MakeButton("PrevLevel", objective, {0.5f, 0.5f}, {-380, -20}, {96, 96}, "", "", controllerObj, "ShowPrevLevel",
                   {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &left})
            ->gameObject();
    map->NextLevelButton =
        MakeButton("NextLevel", objective, {0.5f, 0.5f}, {380, -20}, {96, 96}, "", "", controllerObj, "ShowNextLevel",
                   {.top = colors::kBlueTop, .bottom = colors::kBlueBottom, .icon = &right})
            ->gameObject();
    objective->SetActive(false);
    map->Objective = objective;

    // The free gift's panel.
    engine::Image* giftDim = MakeImage("FreeGift", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0}, {}, {0, 0, 0, 0.6f}, true);
    giftDim->GetComponent<engine::RectTransform>()->Stretch();
    GameObject* giftChild = MakePanel("FreeGiftChild", giftDim->gameObject(), {0.5f, 0.5f}, {0, 0}, {520, 420})->gameObject();
    MakeText(giftChild, "FreeGiftTitle", "GIFT_TITLE", "FREE GIFT!", {0.5f, 1}, {0, -55}, {480, 60},
             {.fontSize = 44, .color = colors::kGold, .bold = true});
    MakeImage("FreeGiftBox", giftChild, {0.5f, 0.5f}, {0, 30}, {150, 150}, gift);
    MakeText(giftChild, "FreeGiftAmount", "GIFT_AMOUNT", "+500 coins", {0.5f, 0.5f}, {0, -70}, {400, 50},
             {.fontSize = 34, .color = colors::kWhite, .bold = true});
    engine::Button* claim = MakeButton("ClaimFreeGift", giftChild, {0.5f, 0}, {0, 70}, {260, 84}, "GIFT_CLAIM", "CLAIM",
                                       controllerObj, "ClaimFreeGift");
    giftDim->gameObject()->SetActive(false);
    map->FreeGift = giftDim->gameObject();
    map->FreeGiftChild = giftChild;
    map->freeClaim = claim->gameObject();
}

}  // namespace content
