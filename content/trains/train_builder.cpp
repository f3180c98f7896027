#include "content/trains/train_builder.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/level/mesh_kit.h"
#include "content/sounds/sounds.h"
#include "content/trains/rail_placement.h"
#include "content/trains/train_relative_path.h"
#include "engine/anim/animator.h"
#include "engine/anim/camera_path.h"
#include "engine/anim/tween.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rail_train.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/time/time.h"
#include "game/cameras/action_camera.h"
#include "game/cameras/camera_manager.h"
#include "game/cameras/look_at.h"
#include "game/cameras/orbit_camera.h"
#include "game/cameras/smooth_mouse_look.h"
#include "game/cameras/touch_drag_controll.h"
#include "game/level/controls/accel_liver.h"
#include "game/level/controls/break3d.h"
#include "game/level/controls/turn_liver.h"
#include "game/level/hazards/check_collisions.h"
#include "game/level/hazards/ground_level_fail.h"
#include "game/level/stations/door.h"
#include "game/level/stations/passenger.h"
#include "game/level/train/move_train.h"
#include "game/level/train/speed_needle.h"
#include "game/level/train/train_bogi.h"
#include "game/level/train/train_self_controll.h"
#include "game/level/train/train_sound.h"
#include "game/level/train/tyrecheck.h"
#include "game/level/zones/engine_collision.h"

namespace content {
namespace {

using namespace kit;
using engine::GameObject;
using engine::Transform;

// Heights above the track centreline (the rail top stands at 0.62, as the ballast is built).
constexpr float kRailTop = 0.62f;
constexpr float kWheelRadius = 0.5f;
constexpr float kAxleHeight = kRailTop + kWheelRadius;
constexpr float kHalfGauge = 0.7175f;
constexpr float kFloor = 1.55f;   // the cars' floor, the same as the platforms' edge height
constexpr float kDialX = 0.7f;  // the cab's speed dial, across the desk (the driver sits at 0.65)
constexpr float kLocoLength = 17.0f;
constexpr float kCoachLength = 20.0f;
constexpr float kGap = 1.0f;
// The cab's 3D controls lie on a layer of their own: the cab camera's ray finds them, and they
// touch nothing (set up by the level builder).
constexpr int kCabLayer = 9;

const vec4 kBlack(0.09f, 0.09f, 0.10f, 1), kGrey(0.22f, 0.22f, 0.23f, 1), kSilver(0.62f, 0.63f, 0.65f, 1);
const vec4 kGlass(0.10f, 0.16f, 0.22f, 1), kLamp(1.0f, 0.97f, 0.82f, 1), kRed(0.85f, 0.1f, 0.08f, 1);

GameObject* child(const std::string& name, Transform* parent, vec3 local = vec3(0.0f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

engine::Rigidbody* body(GameObject* go, float mass) {
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->mass = mass;
    rb->drag = 0;
    rb->angularDrag = 0.05f;
    rb->useGravity = true;
    return rb;
}

engine::BoxCollider* box(GameObject* go, vec3 center, vec3 size, bool trigger = false) {
    auto* c = go->AddComponent<engine::BoxCollider>();
    c->center = center;
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

// ---- bodies ----------------------------------------------------------------------------------

// A bogie frame pair and buffers under a car of length `len` centred on z = 0.
void addUnderframe(Mesh& m, float len, vec4 frame) {
    for (float bz : {-len / 2 + 3.6f, len / 2 - 3.6f}) {
        AddBox(m, {-1.0f, 0.75f, bz - 1.9f}, {-0.85f, 1.2f, bz + 1.9f}, kBlack);
        AddBox(m, {0.85f, 0.75f, bz - 1.9f}, {1.0f, 1.2f, bz + 1.9f}, kBlack);
        AddBox(m, {-0.85f, 0.95f, bz - 0.3f}, {0.85f, 1.2f, bz + 0.3f}, kBlack);
    }
    AddBox(m, {-1.4f, 1.2f, -len / 2}, {1.4f, kFloor, len / 2}, frame);
    for (float z : {-len / 2, len / 2})
        for (float x : {-0.95f, 0.95f}) {
            float dir = z < 0 ? -1.0f : 1.0f;
            AddShape(m, engine::Meshes::Cylinder(0.18f, 0.5f, 10),
                     glm::rotate(At({x, 1.3f, z + dir * 0.2f}), glm::half_pi<float>(), vec3(1, 0, 0)), kSilver);
        }
}

// The locomotive's shell, centred on z = 0, nose at +z. Its cab spans z 3.1 to 6.1.
void addLoco(Mesh& m, const TrainSpec& s) {
    const vec4 paint = s.paint, trim = s.trim, dark = s.paint * vec4(0.7f, 0.7f, 0.7f, 1);
    const float h = kLocoLength / 2;
    addUnderframe(m, kLocoLength, kGrey);
    if (s.style == 0) {  // hood unit: long hood behind the cab, short nose ahead
        AddBox(m, {-1.25f, kFloor, -h + 0.6f}, {1.25f, 3.75f, 3.1f}, paint);
        AddBox(m, {-1.26f, 2.05f, -h + 0.6f}, {1.26f, 2.30f, 3.1f}, trim);
        AddBox(m, {-1.2f, 3.75f, -h + 1.0f}, {1.2f, 3.85f, 2.7f}, dark);
        for (float z : {-6.5f, -3.9f, -1.3f}) AddBox(m, {-0.7f, 3.85f, z}, {0.7f, 3.95f, z + 1.8f}, kBlack);
        AddBox(m, {-1.15f, kFloor, 6.1f}, {1.15f, 3.05f, h - 0.4f}, paint);
        AddBox(m, {-1.16f, 2.05f, 6.1f}, {1.16f, 2.30f, h - 0.38f}, trim);
        AddShape(m, engine::Meshes::Cylinder(0.16f, 0.6f, 10), At({0.0f, 4.1f, 1.4f}), kBlack);
    } else if (s.style == 1) {  // box electric: full-width body, pantograph on the roof
        AddBox(m, {-1.45f, kFloor, -h + 0.4f}, {1.45f, 4.0f, 3.1f}, paint);
        AddBox(m, {-1.46f, 2.4f, -h + 0.4f}, {1.46f, 2.6f, 3.1f}, trim);
        for (float z = -6.8f; z < 2.5f; z += 1.6f) {
            AddBox(m, {-1.47f, 2.9f, z}, {-1.45f, 3.5f, z + 0.9f}, kGrey);
            AddBox(m, {1.45f, 2.9f, z}, {1.47f, 3.5f, z + 0.9f}, kGrey);
        }
        AddBox(m, {-1.3f, 4.0f, -h + 1.2f}, {1.3f, 4.15f, h - 1.2f}, kGrey);
        AddBox(m, {-0.05f, 4.15f, -3.5f}, {0.05f, 5.0f, -3.3f}, kBlack);  // pantograph
        AddBox(m, {-0.9f, 4.95f, -3.6f}, {0.9f, 5.05f, -3.2f}, kSilver);
        AddBox(m, {-1.45f, kFloor, 6.1f}, {1.45f, 3.0f, h - 0.3f}, paint);
        AddBox(m, {-1.46f, 2.4f, 6.1f}, {1.46f, 2.6f, h - 0.28f}, trim);
    } else {  // streamlined: a sloping nose under a long raked windscreen
        AddBox(m, {-1.45f, kFloor, -h + 0.4f}, {1.45f, 4.1f, 3.1f}, paint);
        AddBox(m, {-1.46f, 2.3f, -h + 0.4f}, {1.46f, 2.5f, 3.1f}, trim);
        for (float z = -7.0f; z < 2.5f; z += 2.2f) {
            AddBox(m, {-1.47f, 2.9f, z}, {-1.45f, 3.6f, z + 1.6f}, kGlass);
            AddBox(m, {1.45f, 2.9f, z}, {1.47f, 3.6f, z + 1.6f}, kGlass);
        }
        vec3 c(0, 2.6f, 7.0f);
        AddFace(m, {{-1.45f, kFloor, 6.1f}, {1.45f, kFloor, 6.1f}, {1.2f, kFloor, h}, {-1.2f, kFloor, h}}, c, paint);
        AddFace(m, {{-1.2f, kFloor, h}, {1.2f, kFloor, h}, {1.0f, 2.6f, h - 0.3f}, {-1.0f, 2.6f, h - 0.3f}}, c, trim);
        AddFace(m, {{-1.0f, 2.6f, h - 0.3f}, {1.0f, 2.6f, h - 0.3f}, {1.35f, 3.0f, 6.1f}, {-1.35f, 3.0f, 6.1f}}, c, paint);
        AddFace(m, {{-1.45f, kFloor, 6.1f}, {-1.2f, kFloor, h}, {-1.0f, 2.6f, h - 0.3f}, {-1.35f, 3.0f, 6.1f}}, c, paint);
        AddFace(m, {{1.45f, kFloor, 6.1f}, {1.2f, kFloor, h}, {1.0f, 2.6f, h - 0.3f}, {1.35f, 3.0f, 6.1f}}, c, paint);
    }
    // The cab: walls below and beside the windows, a roof, and the glazing.
    AddBox(m, {-1.5f, kFloor, 3.1f}, {1.5f, 2.75f, 6.1f}, paint);
    AddBox(m, {-1.51f, 2.05f, 3.1f}, {1.51f, 2.30f, 6.1f}, trim);
    AddBox(m, {-1.5f, 2.75f, 3.1f}, {-1.42f, 4.35f, 3.5f}, paint);
    AddBox(m, {1.42f, 2.75f, 3.1f}, {1.5f, 4.35f, 3.5f}, paint);
    AddBox(m, {-1.5f, 2.75f, 5.9f}, {-1.42f, 4.35f, 6.1f}, paint);
    AddBox(m, {1.42f, 2.75f, 5.9f}, {1.5f, 4.35f, 6.1f}, paint);
    AddBox(m, {-0.08f, 2.75f, 6.02f}, {0.08f, 4.35f, 6.1f}, paint);  // windscreen pillar
    AddBox(m, {-1.5f, 4.2f, 3.1f}, {1.5f, 4.35f, 6.1f}, paint);      // header
    AddBox(m, {-1.6f, 4.35f, 2.95f}, {1.6f, 4.5f, 6.25f}, dark);      // roof
    AddBox(m, {-1.5f, 2.75f, 3.05f}, {1.5f, 4.2f, 3.1f}, paint);      // back wall
    // Lamps and buffer beams.
    AddBox(m, {-1.45f, 1.0f, h - 0.1f}, {1.45f, 1.55f, h + 0.1f}, trim);
    AddBox(m, {-1.45f, 1.0f, -h - 0.1f}, {1.45f, 1.55f, -h + 0.1f}, trim);
    for (float x : {-0.75f, 0.75f}) AddBox(m, {x - 0.14f, 1.75f, h - 0.02f}, {x + 0.14f, 1.9f, h + 0.12f}, kLamp);
}

// Window glass of the cab, drawn unlit so the cab looks out on the day.
void addCabGlass(Mesh& m) {
    AddBox(m, {-1.41f, 2.76f, 6.04f}, {-0.09f, 4.19f, 6.06f}, vec4(0.55f, 0.68f, 0.78f, 0.25f));
    AddBox(m, {0.09f, 2.76f, 6.04f}, {1.41f, 4.19f, 6.06f}, vec4(0.55f, 0.68f, 0.78f, 0.25f));
}

void addCoach(Mesh& m, const TrainSpec& s, float doorZ) {
    const float h = kCoachLength / 2;
    const vec4 paint = s.coachPaint, trim = s.trim;
    addUnderframe(m, kCoachLength, kGrey);
    AddBox(m, {-1.45f, kFloor, -h + 0.3f}, {1.45f, 2.6f, h - 0.3f}, paint);
    AddBox(m, {-1.46f, 2.6f, -h + 0.3f}, {1.46f, 2.75f, h - 0.3f}, trim);
    AddBox(m, {-1.45f, 3.65f, -h + 0.3f}, {1.45f, 3.95f, h - 0.3f}, paint);
    // Window band: pillars between glass.
    for (float z = -h + 0.3f; z < h - 0.3f; z += 2.0f) {
        for (float x : {-1.45f, 1.3f}) AddBox(m, {x, 2.75f, z}, {x + 0.15f, 3.65f, z + 0.5f}, paint);
        for (float x : {-1.44f, 1.42f}) AddBox(m, {x, 2.75f, z + 0.5f}, {x + 0.02f, 3.65f, z + 2.0f}, kGlass);
    }
    // Rounded roof.
    for (int k = 0; k < 4; ++k) {
        float w = 1.45f - 0.3f * k;
        AddBox(m, {-w, 3.95f + 0.1f * k, -h + 0.3f}, {w, 4.05f + 0.1f * k, h - 0.3f},
               Brighter(vec4(0.35f, 0.36f, 0.38f, 1), 1.0f + 0.05f * k));
    }
    // The door opening on the platform side, dark inside.
    AddBox(m, {1.455f, kFloor, doorZ - 0.95f}, {1.47f, 3.6f, doorZ + 0.95f}, vec4(0.08f, 0.08f, 0.09f, 1));
    AddBox(m, {-1.47f, kFloor, doorZ - 0.9f}, {-1.455f, 3.6f, doorZ + 0.9f}, trim);
    AddBox(m, {-1.45f, 1.0f, h - 0.1f}, {1.45f, 1.55f, h + 0.1f}, kGrey);
    AddBox(m, {-1.45f, 1.0f, -h - 0.1f}, {1.45f, 1.55f, -h + 0.1f}, kGrey);
}

void addWheelset(Mesh& m) {
    for (float x : {-kHalfGauge, kHalfGauge}) {
        mat4 wheel = glm::rotate(At({x, 0, 0}), glm::half_pi<float>(), vec3(0, 0, 1));
        AddShape(m, engine::Meshes::Cylinder(kWheelRadius, 0.12f, 16), wheel, kGrey);
        AddShape(m, engine::Meshes::Cylinder(0.2f, 0.16f, 8), wheel, kSilver);
        // A spoke mark, so the wheel is seen to turn.
        AddBox(m, At({x + (x > 0 ? 0.07f : -0.07f), 0, 0}), {-0.01f, -0.04f, -0.4f}, {0.01f, 0.04f, 0.4f}, kSilver);
    }
    mat4 axle = glm::rotate(mat4(1.0f), glm::half_pi<float>(), vec3(0, 0, 1));
    AddShape(m, engine::Meshes::Cylinder(0.08f, 1.45f, 8), axle, kBlack);
}

// A standing figure, feet at y = 0, facing +z.
std::shared_ptr<Mesh> figureMesh(vec4 shirt, vec4 trousers) {
    return Deferred("Figure", [shirt, trousers](Mesh& m) {
        const vec4 skin(0.85f, 0.68f, 0.55f, 1);
        AddBox(m, {-0.18f, 0.0f, -0.1f}, {-0.03f, 0.85f, 0.1f}, trousers);
        AddBox(m, {0.03f, 0.0f, -0.1f}, {0.18f, 0.85f, 0.1f}, trousers);
        AddBox(m, {-0.24f, 0.85f, -0.13f}, {0.24f, 1.45f, 0.13f}, shirt);
        AddBox(m, {-0.32f, 0.9f, -0.08f}, {-0.24f, 1.42f, 0.08f}, shirt);
        AddBox(m, {0.24f, 0.9f, -0.08f}, {0.32f, 1.42f, 0.08f}, shirt);
        AddShape(m, engine::Meshes::Sphere(0.14f, 6, 8), At({0, 1.62f, 0}), skin);
    });
}

// ---- cab -------------------------------------------------------------------------------------

GameObject* lever(const std::string& name, Transform* parent, vec3 at, vec4 color, const Palette& pal) {
    GameObject* go = child(name, parent, at);
    go->layer = kCabLayer;
    auto m = std::make_shared<Mesh>();
    m->name = name;
    AddBox(*m, {-0.025f, 0.0f, -0.025f}, {0.025f, 0.32f, 0.025f}, kSilver);
    AddShape(*m, engine::Meshes::Sphere(0.05f, 6, 8), At({0, 0.34f, 0}), color);
    GameObject* mesh = MeshObject(name + "Mesh", m, pal.painted, go->transform());
    mesh->layer = kCabLayer;
    // Generous, so a finger finds it.
    box(go, {0, 0.2f, 0}, {0.16f, 0.45f, 0.16f});
    return go;
}

GameObject* helpArrow(const std::string& name, Transform* parent, vec3 at, const Palette& pal) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    const vec4 green(0.25f, 0.95f, 0.35f, 1);
    AddShape(*m, engine::Meshes::Cone(0.04f, 0.08f, 8), glm::rotate(At({0, 0.0f, 0}), glm::pi<float>(), vec3(1, 0, 0)), green);
    AddShape(*m, engine::Meshes::Cylinder(0.012f, 0.09f, 6), At({0, 0.08f, 0}), green);
    GameObject* go = MeshObject(name, m, pal.lamps, parent);
    go->transform()->SetLocalPosition(at);
    go->SetActive(false);
    return go;
}

struct Cab {
    GameObject* driveView = nullptr;
    GameObject* accelHelp = nullptr;
    GameObject* breakHelp = nullptr;
    GameObject* turnHelp = nullptr;
    GameObject* driver = nullptr;
};

Cab buildCab(GameObject* engineBody, const Palette& pal) {
    Cab cab;
    Transform* et = engineBody->transform();
    auto inside = std::make_shared<Mesh>();
    inside->name = "CabInside";
    const vec4 panel(0.24f, 0.26f, 0.28f, 1), floor(0.18f, 0.18f, 0.19f, 1);
    AddBox(*inside, {-1.4f, kFloor, 3.15f}, {1.4f, kFloor + 0.02f, 6.0f}, floor);
    AddBox(*inside, {-1.4f, kFloor, 5.45f}, {1.4f, 2.72f, 6.0f}, panel);  // console
    AddFace(*inside, {{-1.4f, 2.72f, 5.45f}, {1.4f, 2.72f, 5.45f}, {1.4f, 3.05f, 6.0f}, {-1.4f, 3.05f, 6.0f}},
            vec3(0, 2.0f, 6.2f), panel * 1.2f);  // sloping desk under the windscreen
    AddBox(*inside, {0.45f, kFloor, 4.1f}, {0.85f, 2.1f, 4.5f}, floor);  // seat
    AddBox(*inside, {0.45f, 2.1f, 4.45f}, {0.85f, 2.7f, 4.55f}, floor);
    // The dial's face, lying on the desk between the throttle and the brake, in front of the
    // driver: clear of the on-screen controls at the left, which stay live in the cab view.
    AddShape(*inside, engine::Meshes::Cylinder(0.16f, 0.02f, 20),
             glm::rotate(At({kDialX, 2.885f, 5.71f}), -std::atan2(0.33f, 0.55f), vec3(1, 0, 0)), vec4(0.92f, 0.92f, 0.88f, 1));
    MeshObject("CabInside", inside, pal.painted, et);

    // Driver's eye on the right-hand seat, looking down the line and onto the desk.
    cab.driveView = child("DriveView", et, {0.65f, 3.35f, 4.55f});
    cab.driveView->tag = "DriverCam";
    cab.driveView->transform()->SetLocalEulerAngles({14, 0, 0});
    auto* cam = cab.driveView->AddComponent<engine::Camera>();
    cam->fieldOfView = 62;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 900;
    cam->depth = 1;
    auto* look = cab.driveView->AddComponent<game::SmoothMouseLook>();
    look->AutoReset = true;
    look->minimumX = -75;
    look->maximumX = 75;
    look->minimumY = -40;
    look->maximumY = 40;
    look->myView = cam;
    auto* drag = cab.driveView->AddComponent<game::TouchDragControll>();
    drag->mouelook = look;

    // The controls, on the desk in front of the driver.
    GameObject* accel = lever("AccelLiver", et, {0.45f, 2.86f, 5.62f}, vec4(0.1f, 0.6f, 0.2f, 1), pal);
    auto* al = accel->AddComponent<game::AccelLiver>();
    al->min = 0;
    al->max = 60;
    al->speed = 1.0f;  // a degree per frame: the full range in a second of pushing
    GameObject* brake = lever("Break3D", et, {0.95f, 2.86f, 5.55f}, kRed, pal);
    auto* anim = brake->AddComponent<engine::Animator>();
    anim->OnParameter("Breaking", [](engine::Animator& a) {
        a.transform()->SetLocalEulerAngles({a.GetBool("Breaking") ? 35.0f : 0.0f, 0, 0});
    });
    auto* b3 = brake->AddComponent<game::Break3D>();
    b3->Anim = anim;
    GameObject* turn = lever("TurnLiver", et, {0.0f, 2.86f, 5.62f}, vec4(0.95f, 0.8f, 0.1f, 1), pal);
    // No camera of its own: it picks through the cab camera, and only while that one is on.
    turn->AddComponent<game::TurnLiver>();

    // Dashboard needle and its readout, on the sloping desk. The dial faces the driver, so a
    // turn about its forward axis goes clockwise as the driver sees it.
    const vec3 deskUp = glm::normalize(vec3(0, 0.33f, 0.55f));
    const vec3 towardDriver = glm::normalize(vec3(0, 0.55f, -0.33f));
    const vec3 dialAt(kDialX, 2.895f, 5.71f);
    GameObject* dial = child("SpeedDial", et, dialAt);
    dial->transform()->LookAt(et->TransformPoint(dialAt + towardDriver), et->TransformDirection(deskUp));
    GameObject* needle = child("SpeedNeedle", dial->transform(), {0, 0, 0.012f});
    needle->transform()->SetLocalEulerAngles({0, 0, -120});
    auto nm = std::make_shared<Mesh>();
    nm->name = "Needle";
    AddBox(*nm, {-0.008f, 0.0f, -0.004f}, {0.008f, 0.13f, 0.004f}, kRed);
    MeshObject("NeedleMesh", nm, pal.lamps, needle->transform());
    GameObject* readout = child("SpeedReadout", dial->transform(), {0, -0.075f, 0.012f});
    readout->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* tm = readout->AddComponent<engine::TextMesh>();
    tm->fontSize = 48;
    tm->characterSize = 0.012f;
    tm->color = {0.1f, 0.1f, 0.1f, 1};
    tm->text = "0";
    auto* sn = needle->AddComponent<game::SpeedNeedle>();
    sn->min = 0;
    sn->max = 240;
    sn->SpeedText = tm;

    cab.accelHelp = helpArrow("AccelHelp3D", et, {0.45f, 3.3f, 5.62f}, pal);
    cab.breakHelp = helpArrow("BreakHelp3D", et, {0.95f, 3.3f, 5.55f}, pal);
    cab.turnHelp = helpArrow("TurnHelp3D", et, {0.0f, 3.3f, 5.62f}, pal);

    auto* live = engineBody->AddComponent<CabControlsLive>();
    live->cabCamera = cab.driveView;
    for (GameObject* control : {accel, brake, turn}) live->controls.emplace_back(control->GetComponent<engine::BoxCollider>());

    cab.driver = MeshObject("Driver", figureMesh(vec4(0.2f, 0.25f, 0.45f, 1), vec4(0.15f, 0.15f, 0.2f, 1)), pal.painted, et);
    cab.driver->transform()->SetLocalPosition({0.65f, kFloor, 4.45f});
    return cab;
}

// ---- cameras ---------------------------------------------------------------------------------

GameObject* viewCamera(const std::string& name, Transform* parent, vec3 local, vec3 lookAtLocal) {
    GameObject* go = child(name, parent, local);
    Transform* t = go->transform();
    t->LookAt(parent->TransformPoint(lookAtLocal));
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 55;
    cam->farClipPlane = 900;
    go->SetActive(false);
    return go;
}

}  // namespace

RR_REGISTER(WheelSpinner) {
    r.Field("wheels", &WheelSpinner::wheels);
    r.Field("radius", &WheelSpinner::radius);
}

RR_REGISTER(CabControlsLive) {
    r.Field("cabCamera", &CabControlsLive::cabCamera);
    r.Field("controls", &CabControlsLive::controls);
}

void CabControlsLive::refresh() {
    const bool live = cabCamera && cabCamera->activeInHierarchy();
    for (const auto& h : controls)
        if (engine::Collider* c = h.get(); c && c->enabled() != live) c->SetEnabled(live);
}

void WheelSpinner::LateUpdate() {
    auto* rb = GetComponent<engine::Rigidbody>();
    if (!rb || radius <= 0) return;
    const float v = glm::dot(rb->velocity(), transform()->forward());
    angle_ = std::fmod(angle_ + v * engine::Time::deltaTime() / radius, glm::two_pi<float>());
    const glm::quat q = glm::angleAxis(angle_, glm::vec3(1, 0, 0));
    for (const auto& h : wheels)
        if (engine::Transform* t = h.get()) t->SetLocalRotation(q);
}

GameObject* BuildTrainModel(int number, Transform* parent) {
    const TrainSpec& s = Train(number);
    const Palette pal = MakePalette();
    GameObject* root = GameObject::Create(s.name, parent);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Loco";
    addLoco(*mesh, s);
    for (float bz : {-kLocoLength / 2 + 3.6f, kLocoLength / 2 - 3.6f})
        for (float az : {-1.2f, 1.2f}) {
            Mesh wheels;
            addWheelset(wheels);
            mesh->Append(wheels, At({0, kAxleHeight, bz + az}));
        }
    MeshObject("LocoBody", mesh, pal.painted, root->transform());
    auto glass = std::make_shared<Mesh>();
    glass->name = "CabGlass";
    addCabGlass(*glass);
    auto glassMat = MakeMaterial("Unlit");
    glassMat->renderQueue = engine::RenderQueue::Transparent;
    MeshObject("CabGlass", glass, glassMat, root->transform());
    return root;
}

float TrainLength(int number) {
    const TrainSpec& s = Train(number);
    return s.coaches * (kCoachLength + kGap) + kLocoLength;
}

TrainObjects BuildPlayerTrain(int number, Transform* parent, engine::TrackSegment* segment, float distance) {
    const TrainSpec& s = Train(number);
    const Palette pal = MakePalette();
    TrainObjects out;

    GameObject* root = GameObject::Create(s.name, parent);
    out.root = root;
    const engine::TrackPose pose = segment ? segment->PoseAt(distance) : engine::TrackPose{};
    root->transform()->SetPositionAndRotation(pose.position, pose.rotation);
    Transform* rt = root->transform();

    // Vehicles from the rear: coaches, then the locomotive.
    std::vector<GameObject*> coaches;
    float z = 0;
    int wheelIndex = 0;
    // A wheel set that is a body of the assembly: driven (MoveTrain) on the locomotive, rolling
    // (Tyrecheck) under a coach.
    auto wheelBody = [&](float z, bool driven) {
        GameObject* w = child("Wheel" + std::to_string(wheelIndex++), rt, {0, kAxleHeight, z});
        w->layer = kTrainLayer;
        w->AddComponent<engine::SphereCollider>()->radius = kWheelRadius;
        auto* rb = body(w, 0.8f);
        rb->maxAngularVelocity = 50;
        if (driven) {
            auto* mt = w->AddComponent<game::MoveTrain>();
            mt->CanDrive = true;
            mt->rb = rb;
        } else {
            w->AddComponent<game::Tyrecheck>();
        }
        MeshObject("WheelsetMesh", Deferred("Wheelset", [](Mesh& m) { addWheelset(m); }), pal.painted, w->transform());
    };
    const float axles[] = {-1.2f, 1.2f};
    for (int c = s.coaches; c >= 1; --c) {
        const float centre = z + kCoachLength / 2;
        GameObject* coach = child("Coach" + std::to_string(c), rt, {0, 0, centre});
        coach->layer = kTrainLayer;
        body(coach, s.coachMass);
        box(coach, {0, 2.7f, 0}, {2.9f, 2.5f, kCoachLength - 0.4f});
        const float doorZ = 0.0f;
        MeshObject("CoachBody", Deferred("Coach", [spec = s, doorZ](Mesh& m) { addCoach(m, spec, doorZ); }), pal.painted,
                   coach->transform());
        // Crashes into traffic count on every car, not only the locomotive.
        coach->AddComponent<game::CheckCollisions>();

        // The door leaf, sliding back along the side to open.
        GameObject* door = child("Door", coach->transform(), {1.48f, 0, doorZ});
        auto dm = Deferred("DoorLeaf", [paint = s.coachPaint](Mesh& m) {
            AddBox(m, {-0.01f, kFloor, -0.92f}, {0.03f, 3.58f, 0.92f}, paint * vec4(0.85f, 0.85f, 0.85f, 1));
            AddBox(m, {0.0f, 2.75f, -0.6f}, {0.035f, 3.4f, 0.6f}, kGlass);
        });
        MeshObject("DoorLeaf", dm, pal.painted, door->transform());
        auto* da = door->AddComponent<engine::Animator>();
        const vec3 shut(1.48f, 0, doorZ), open(1.6f, 0, doorZ + 1.85f);
        da->OnParameter("Open", [open](engine::Animator& a) {
            if (a.ConsumeTrigger("Open")) engine::Tweens::MoveTo(a.gameObject(), open, {.time = 0.8f, .local = true});
        });
        da->OnParameter("Close", [shut](engine::Animator& a) {
            if (a.ConsumeTrigger("Close")) engine::Tweens::MoveTo(a.gameObject(), shut, {.time = 0.8f, .local = true});
        });
        door->AddComponent<game::Door>()->Anim = da;

        // Passengers waiting on the platform beside the door, each with its way in and out.
        GameObject* outside = child("OutsidePassengers", coach->transform());
        auto* bogi = coach->AddComponent<game::TrainBogi>();
        bogi->OustsidePaasengers = outside;
        const vec4 shirts[] = {{0.8f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.8f, 1}, {0.9f, 0.8f, 0.3f, 1}, {0.3f, 0.6f, 0.3f, 1}};
        for (int p = 0; p < 3; ++p) {
            const float pz = doorZ + (p - 1) * 2.4f + (c % 2 ? 0.5f : -0.5f);
            GameObject* pass = child("Passenger" + std::to_string(c) + std::to_string(p), outside->transform(),
                                     {3.4f + 0.6f * (p % 2), kFloor - 0.55f, pz});
            pass->transform()->SetLocalEulerAngles({0, -90, 0});
            GameObject* figure = MeshObject("Figure", figureMesh(shirts[(p + c) % 4], vec4(0.2f, 0.2f, 0.25f, 1)),
                                            pal.painted, pass->transform());
            auto* fa = figure->AddComponent<engine::Animator>();
            fa->SetInteger("CurAnim", 0);
            GameObject* in = child("InPath", coach->transform());
            for (vec3 q : {vec3(2.6f, kFloor - 0.55f, doorZ + (pz - doorZ) * 0.4f), vec3(1.9f, kFloor - 0.45f, doorZ),
                           vec3(0.6f, kFloor, doorZ)})
                child("Point", in->transform(), q);
            GameObject* outPath = child("OutPath", coach->transform());
            for (vec3 q : {vec3(0.6f, kFloor, doorZ), vec3(2.2f, kFloor - 0.5f, doorZ),
                           vec3(4.2f, kFloor - 0.55f, doorZ + 2.0f + p), vec3(5.2f, kFloor - 0.55f, doorZ + 12.0f + 2 * p)})
                child("Point", outPath->transform(), q);
            auto* pc = pass->AddComponent<game::Passenger>();
            pc->PathGroup = in->transform();
            pc->outPathGroup = outPath->transform();
            pc->Child = figure;
            pc->StepoutDelay = 0.4f + 0.5f * p;
        }
        // The coach's wheel sets are drawn and turn with its speed; only the locomotive's are
        // bodies (every body is work for each physics step).
        auto* spinner = coach->AddComponent<WheelSpinner>();
        spinner->radius = kWheelRadius;
        for (float bz : {-kCoachLength / 2 + 3.6f, kCoachLength / 2 - 3.6f})
            for (float az : axles) {
                GameObject* ws = child("WheelsetView", coach->transform(), {0, kAxleHeight, bz + az});
                MeshObject("WheelsetMesh", Deferred("Wheelset", [](Mesh& m) { addWheelset(m); }), pal.painted, ws->transform());
                spinner->wheels.emplace_back(ws->transform());
            }
        coaches.push_back(coach);
        z += kCoachLength + kGap;
    }

    const float locoCentre = z + kLocoLength / 2;
    GameObject* engineBody = child("Engine", rt, {0, 0, locoCentre});
    engineBody->layer = kTrainLayer;
    engine::Rigidbody* erb = body(engineBody, s.bodyMass);
    // The chassis only: the cab above stays clear, so the cab camera's ray meets the controls.
    box(engineBody, {0, 1.25f, 0}, {2.9f, 0.7f, kLocoLength - 0.4f});
    out.engineBody = engineBody;
    {
        MeshObject("LocoBody", Deferred("Loco", [spec = s](Mesh& m) { addLoco(m, spec); }), pal.painted, engineBody->transform());
        auto glass = Deferred("CabGlass", [](Mesh& m) { addCabGlass(m); });
        auto glassMat = MakeMaterial("Unlit");
        glassMat->renderQueue = engine::RenderQueue::Transparent;
        MeshObject("CabGlass", glass, glassMat, engineBody->transform());
    }
    engineBody->AddComponent<game::EngineCollision>();
    auto* cc = engineBody->AddComponent<game::CheckCollisions>();
    cc->TrainEngine = engineBody;
    if (!coaches.empty()) cc->TrainBogies = coaches.front();
    engineBody->AddComponent<game::GroundLevelFail>();

    GameObject* front = child("EngineCollider", engineBody->transform(), {0, 0, kLocoLength / 2 - 0.35f});
    front->layer = 0;
    box(front, {0, 1.6f, 0}, {2.6f, 1.2f, 0.7f});
    out.front = front;

    // A wheel set of each bogie is a body of the assembly: the front one driven, the rear one
    // rolling. The bogies' other wheel sets are drawn and turn with them.
    auto* locoSpinner = engineBody->AddComponent<WheelSpinner>();
    locoSpinner->radius = kWheelRadius;
    for (float bz : {-kLocoLength / 2 + 3.6f, kLocoLength / 2 - 3.6f})
        for (float az : axles) {
            if (az > 0) {
                wheelBody(locoCentre + bz + az, bz > 0);
                continue;
            }
            GameObject* ws = child("WheelsetView", engineBody->transform(), {0, kAxleHeight, bz + az});
            MeshObject("WheelsetMesh", Deferred("Wheelset", [](Mesh& m) { addWheelset(m); }), pal.painted, ws->transform());
            locoSpinner->wheels.emplace_back(ws->transform());
        }

    Cab cab = buildCab(engineBody, pal);
    out.cabCamera = cab.driveView;
    Transform* et = engineBody->transform();

    // The nine views of the camera button, by CamView value.
    GameObject* lastCoach = coaches.empty() ? engineBody : coaches.back();
    std::vector<GameObject*> views(9, nullptr);
    views[0] = viewCamera("EndCam", lastCoach->transform(), {0, 4.5f, -kCoachLength / 2 - 14}, {0, 2.5f, 10});
    views[1] = viewCamera("cabinView", et, {-1.1f, 3.9f, 3.4f}, {0.5f, 2.8f, 5.8f});
    views[2] = viewCamera("TrackView", et, {4.5f, 1.2f, kLocoLength / 2 + 22}, {0, 2.5f, 0});
    views[3] = cab.driveView;
    cab.driveView->SetActive(false);
    {
        // Orbits a point above the locomotive. The orbit writes the camera's place in its
        // parent's space from the target's, so both ride on the engine body.
        GameObject* focus = child("OrbitFocus", et, {0, 4.5f, 0});
        GameObject* orbit = child("FreeOrbit", et);
        orbit->transform()->SetLocalEulerAngles({0, 145, 0});
        auto* cam = orbit->AddComponent<engine::Camera>();
        cam->fieldOfView = 55;
        cam->farClipPlane = 900;
        auto* oc = orbit->AddComponent<game::OrbitCamera>();
        oc->target = focus->transform();
        oc->yMinLimit = -30;
        oc->yMaxLimit = 12;
        orbit->SetActive(false);
        views[4] = orbit;
    }
    views[5] = viewCamera("Five", et, {0, 9.0f, -26}, {0, 2.0f, 8});
    views[6] = viewCamera("Six", et, {9.0f, 2.6f, 4}, {0, 2.2f, -6});
    views[7] = viewCamera("Seven", et, {0.0f, 5.2f, 2.0f}, {0, 3.0f, 40});
    {
        GameObject* v = viewCamera("Eight", lastCoach->transform(), {-6.0f, 7.0f, -4.0f}, {0, 2, 30});
        v->AddComponent<game::LookAt>();
        views[8] = v;
    }

    // The action camera and the two station shots around the train.
    GameObject* action = child("ActionCamera", et, {6, 5, -20});
    auto* acam = action->AddComponent<engine::Camera>();
    acam->fieldOfView = 50;
    acam->farClipPlane = 900;
    acam->depth = 2;
    action->AddComponent<game::ActionCamera>();
    action->SetActive(false);
    const float coachZ = coaches.empty() ? 0.0f : -(kLocoLength / 2 + kGap + kCoachLength / 2);
    auto path = [&](const std::string& name, std::vector<vec3> points, std::vector<vec3> looks, float duration) {
        GameObject* holder = child(name, et);
        auto* anim = holder->AddComponent<engine::CameraPathAnimator>();
        anim->duration = duration;
        auto* rel = holder->AddComponent<TrainRelativePath>();
        rel->relativeTo = et;
        rel->localPoints = std::move(points);
        rel->localLookAts = std::move(looks);
        holder->SetActive(false);
        return anim;
    };
    const vec3 doorsAt(2.5f, 1.6f, coachZ);
    engine::CameraPathAnimator* pickup =
        path("PickupPath", {{9.5f, 5.5f, coachZ - 30}, {9.0f, 4.2f, coachZ - 16}, {8.2f, 3.3f, coachZ - 5}, {7.8f, 3.0f, coachZ + 1}},
             {doorsAt, doorsAt, doorsAt, doorsAt + vec3(0, 0, -2)}, 5.0f);
    engine::CameraPathAnimator* drop =
        path("DropPath", {{5, 14, 28}, {10, 7, 6}, {9, 3.5f, coachZ + 6}, {8.5f, 2.8f, coachZ - 4}},
             {vec3(0, 2, 0), vec3(0, 2, -4), doorsAt, doorsAt}, 6.0f);

    // The train's sounds: the idle engine from the start, the rolling sound when moving.
    GameObject* audio = child("TrainAudio", et, {0, 2.5f, 0});
    auto* idle = audio->AddComponent<engine::AudioSource>();
    idle->clip = Sounds::Get("engine_idle");
    idle->loop = true;
    idle->volume = 0.3f;
    idle->spatialBlend = 0.5f;
    auto* rolling = audio->AddComponent<engine::AudioSource>();
    rolling->clip = Sounds::Get("rolling");
    rolling->loop = true;
    rolling->playOnAwake = false;
    audio->AddComponent<game::TrainSound>()->rb = erb;

    auto* tsc = root->AddComponent<game::TrainSelfControll>();
    tsc->MaxSpeed = s.MaxSpeed;
    tsc->engineRb = erb;
    tsc->AccelHelp = cab.accelHelp;
    tsc->BreakHelp = cab.breakHelp;
    tsc->TurnHelp = cab.turnHelp;
    tsc->CanShowHelp = true;
    tsc->EngineSource = idle;

    auto* cm = root->AddComponent<game::CameraManager>();
    for (GameObject* v : views) cm->AllCams.emplace_back(v);
    cm->ActionCam = acam;
    cm->ActionCamAnim = {pickup, drop};
    cm->Engine = et;
    cm->Driver = cab.driver;

    auto* rail = root->AddComponent<engine::RailTrain>();
    rail->startSegment = segment;
    rail->startDistance = distance;
    root->AddComponent<RailPlacement>();
    return out;
}

}  // namespace content
