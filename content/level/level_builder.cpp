#include "content/level/level_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/level/hud.h"
#include "content/level/icons.h"
#include "content/screens/menu_widgets.h"
#include "content/level/level_table.h"
#include "content/level/mesh_kit.h"
#include "content/level/route.h"
#include "content/level/scenery.h"
#include "content/trains/train_builder.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/cameras/camera_manager.h"
#include "game/cameras/look_at.h"
#include "game/cameras/spot_camera_trigger.h"
#include "game/level/review/run_recorder.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controller/save_point.h"
#include "game/level/controller/timer.h"
#include "game/level/controls/keyboard_driving.h"
#include "game/level/hazards/ai_car_trigger.h"
#include "game/level/hazards/ai_train_trigger.h"
#include "game/level/hazards/barricade.h"
#include "game/level/hazards/dummy_ai_car.h"
#include "game/level/hazards/dummy_ai_train_move.h"
#include "game/level/hazards/fuel_triggers.h"
#include "game/level/help/break_help_trigger.h"
#include "game/level/help/help_enabler.h"
#include "game/level/help/turn_help_trigger.h"
#include "game/level/stations/civilian.h"
#include "game/level/stations/park_triggers.h"
#include "game/level/stations/parking_spot.h"
#include "game/level/stations/station_trigger.h"
#include "game/level/stations/stop_guide.h"
#include "game/level/stations/wrong_station.h"
#include "game/level/track/track_customizer.h"
#include "game/level/track/turn_indicator.h"
#include "game/level/track/turn_manager.h"
#include "game/level/track/turn_reset.h"
#include "game/level/zones/fine_trigger.h"
#include "game/level/zones/horn_zone.h"
#include "game/level/zones/horn_zone_enebler.h"
#include "game/level/zones/horn_zone_main_trigger.h"
#include "game/level/zones/signal.h"
#include "game/level/zones/speed_zone.h"
#include "game/level/zones/speed_zones.h"
#include "game/scenery/sky_dome.h"
#include "game/scenery/skydome_script2.h"

namespace content {

// The sky is drawn around whichever camera shows the scene; this keeps the dome's eye on it.
// The level's cameras are all made with the scene, so they are gathered once.
class SkyEye : public engine::MonoBehaviour {
    RR_COMPONENT(SkyEye, engine::MonoBehaviour)
public:
    engine::Handle<game::skydomeScript2> sky;
    void Start() override {
        cameras_.clear();
        for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>(true)) cameras_.emplace_back(c);
    }
    void LateUpdate() override {
        game::skydomeScript2* s = sky.get();
        if (!s) return;
        engine::Camera* top = nullptr;
        bool stale = false;
        for (const auto& h : cameras_) {
            engine::Camera* c = h.get();
            if (!c) stale = true;
            if (c && c->isActiveAndEnabled() && (!top || c->depth > top->depth)) top = c;
        }
        // A camera gone with its train (the restart from a save point): the new train's are new.
        if (stale) {
            Start();
            return;
        }
        if (!top) return;
        if (s->cam.get() != top) s->cam = top;
        if (engine::GameObject* dome = s->SkyDome.get()) dome->transform()->SetPosition(top->transform()->position());
    }

private:
    std::vector<engine::Handle<engine::Camera>> cameras_;
};

RR_REGISTER(SkyEye) { r.Field("sky", &SkyEye::sky); }

namespace {

using namespace kit;
using engine::GameObject;
using engine::Transform;

// Triggers along the line: tall enough to hold the train's front collider, low enough that the
// cab camera (3.3 m up) looks at its controls from outside every one of them.
constexpr float kTriggerBottom = 0.2f, kTriggerTop = 2.5f, kTriggerWidth = 3.6f;
constexpr float kPlatformTop = 1.0f;
// How far a straight box may stray from a curving line before the builder says so.
constexpr float kMaxSagitta = 0.6f;

struct Ctx {
    const LevelData& data;
    const Route& route;
    const Palette& pal;
    const Ground& ground;
    game::EngineController& gm;
    GameObject* gameManager;
    GameObject* canvas;
    game::StopGuide* guide = nullptr;
    game::RunRecorder* recorder = nullptr;
};

// A placement's distance along the line (a siding's from its switch point on).
float lineAt(const Ctx& c, const Placement& p) {
    if (p.siding.empty()) return p.at;
    const Route::Junction* j = c.route.FindJunction(p.siding);
    return j ? j->at + p.at : p.at;
}

Placement offset(const Placement& p, float d) { return Placement{p.at + d, p.siding}; }

GameObject* at(const std::string& name, Transform* parent, const engine::TrackPose& pose) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(pose.position, pose.rotation);
    return go;
}

// A trigger box over the line from `from` for `length` metres.
GameObject* trigger(const Ctx& c, const std::string& name, Transform* parent, const Placement& from, float length,
                    float width = kTriggerWidth) {
    const engine::TrackPose a = c.route.PoseAt(from), m = c.route.PoseAt(offset(from, length / 2)),
                            b = c.route.PoseAt(offset(from, length));
    const float sagitta = glm::length(m.position - 0.5f * (a.position + b.position));
    if (sagitta > kMaxSagitta)
        engine::Debug::LogError("level " + std::to_string(c.data.level) + ": trigger " + name + " at " +
                                std::to_string(int(from.at)) + " m lies on a curve (strays " + std::to_string(sagitta) +
                                " m from the line); put it on a straight");
    GameObject* go = at(name, parent, m);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->center = {0, 0.5f * (kTriggerBottom + kTriggerTop), 0};
    box->size = {width, kTriggerTop - kTriggerBottom, length};
    return go;
}

// Line points over a stretch of the route, for platforms and the like.
std::vector<LinePoint> stretch(const Route& r, const Placement& from, float length, float step = 2.0f) {
    std::vector<LinePoint> out;
    const int n = std::max(1, int(std::ceil(length / step)));
    for (int i = 0; i <= n; ++i) {
        const float d = length * float(i) / float(n);
        const engine::TrackPose p = r.PoseAt(offset(from, d));
        out.push_back({p.position, p.forward, p.right, d});
    }
    return out;
}

GameObject* textSign(const std::string& name, Transform* parent, glm::vec3 local, const std::string& value, glm::vec4 color,
                     float size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    // The text reads toward an approaching driver.
    go->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* tm = go->AddComponent<engine::TextMesh>();
    tm->text = value;
    tm->fontSize = 64;
    tm->characterSize = size;
    tm->color = color;
    return go;
}

std::shared_ptr<Mesh> figure(vec4 shirt) {
    return Deferred("Figure", [shirt](Mesh& m) {
        const vec4 skin(0.85f, 0.68f, 0.55f, 1), legs(0.22f, 0.22f, 0.28f, 1);
        AddBox(m, {-0.18f, 0.0f, -0.1f}, {-0.03f, 0.85f, 0.1f}, legs);
        AddBox(m, {0.03f, 0.0f, -0.1f}, {0.18f, 0.85f, 0.1f}, legs);
        AddBox(m, {-0.24f, 0.85f, -0.13f}, {0.24f, 1.45f, 0.13f}, shirt);
        AddShape(m, engine::Meshes::Sphere(0.14f, 6, 8), At({0, 1.62f, 0}), skin);
    });
}

// ---- stations ----------------------------------------------------------------------------

void platformMesh(const Ctx& c, const StationData& s, Transform* parent) {
    const std::vector<LinePoint> line = stretch(c.route, s.where, s.length);
    const engine::TrackPose mid = c.route.PoseAt(offset(s.where, s.length / 2));
    const mat4 frame = At(mid.position) * glm::mat4_cast(mid.rotation);
    auto m = Deferred("Platform", [line, frame, length = s.length, wrong = s.wrong](Mesh& mesh) {
        Mesh* m = &mesh;
        const vec4 concrete(0.66f, 0.64f, 0.60f, 1), edge(0.90f, 0.80f, 0.25f, 1);
        Sweep(*m, line, 0, {{2.05f, -0.2f}, {2.05f, kPlatformTop}, {6.5f, kPlatformTop}, {6.5f, -0.2f}}, {concrete * 0.85f, concrete, concrete * 0.9f, concrete});
        Sweep(*m, line, 0, {{2.05f, kPlatformTop}, {2.05f, kPlatformTop + 0.02f}, {2.45f, kPlatformTop + 0.02f}, {2.45f, kPlatformTop}},
              {edge, edge, edge, edge});
        // A station house at the back of the platform, a canopy on posts and lamp posts.
        const vec4 wall(0.86f, 0.80f, 0.66f, 1), roof(0.55f, 0.22f, 0.16f, 1), post(0.25f, 0.30f, 0.28f, 1);
        // The house stands back from the platform, clear of the station shots' camera.
        AddBox(*m, frame, {12.5f, kPlatformTop - 1.0f, -7}, {17.5f, kPlatformTop + 3.6f, 7}, wall);
        AddRoof(*m, frame, {15, kPlatformTop + 3.6f, 0}, 5, 14, 2.3f, roof, wall * 0.9f);
        AddBox(*m, frame, {12.45f, kPlatformTop, -1}, {12.5f, kPlatformTop + 2.2f, 0.2f}, vec4(0.35f, 0.22f, 0.14f, 1));
        AddBox(*m, frame, {6.5f, -0.2f, -3}, {12.5f, kPlatformTop, 3}, vec4(0.66f, 0.64f, 0.60f, 1) * 0.9f);  // path to it
        for (float z = -12; z <= 12; z += 6) AddBox(*m, frame, {4.9f, kPlatformTop, z}, {5.1f, kPlatformTop + 3.2f, z + 0.2f}, post);
        AddBox(*m, frame, {3.0f, kPlatformTop + 3.2f, -13}, {6.6f, kPlatformTop + 3.35f, 13.2f}, post * 1.2f);
        for (float z = -length / 2 + 4; z < length / 2; z += 14) {
            AddBox(*m, frame, {6.0f, kPlatformTop, z}, {6.1f, kPlatformTop + 3.8f, z + 0.1f}, vec4(0.2f, 0.2f, 0.22f, 1));
            AddBox(*m, frame, {5.7f, kPlatformTop + 3.8f, z - 0.1f}, {6.2f, kPlatformTop + 3.95f, z + 0.2f}, vec4(0.2f, 0.2f, 0.22f, 1));
        }
        // Name boards at both ends.
        for (float z : {-length / 2 + 6, length / 2 - 6}) {
            AddBox(*m, frame, {4.0f, kPlatformTop, z}, {4.1f, kPlatformTop + 2.4f, z + 0.1f}, post);
            AddBox(*m, frame, {3.0f, kPlatformTop + 2.2f, z - 0.05f}, {5.2f, kPlatformTop + 2.9f, z + 0.15f},
                   wrong ? vec4(0.75f, 0.15f, 0.12f, 1) : vec4(0.12f, 0.25f, 0.55f, 1));
        }
    });
    GameObject* go = MeshObject("Platform", m, c.pal.painted, parent);
    for (float z : {-s.length / 2 + 6, s.length / 2 - 6}) {
        GameObject* label = GameObject::Create("StationName", go->transform());
        label->transform()->SetPositionAndRotation(mid.position + mid.rotation * glm::vec3(4.1f, kPlatformTop + 2.55f, z - 0.1f),
                                                   mid.rotation);
        auto* tm = label->AddComponent<engine::TextMesh>();
        tm->text = s.name;
        tm->fontSize = 64;
        tm->characterSize = 0.045f;
    }
}

GameObject* waitingFigures(const Ctx& c, const StationData& s, Transform* parent, int seed) {
    GameObject* chars = GameObject::Create("Chars", parent);
    Rng rng{std::uint32_t(seed * 977 + 5)};
    const vec4 shirts[] = {{0.8f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.8f, 1}, {0.9f, 0.8f, 0.3f, 1}, {0.3f, 0.6f, 0.3f, 1}, {0.6f, 0.3f, 0.7f, 1}};
    for (int i = 0; i < s.figures; ++i) {
        const float d = rng.range(10, s.length - 10);
        const engine::TrackPose p = c.route.PoseAt(offset(s.where, d));
        GameObject* f = MeshObject("Civilian", figure(shirts[i % 5]), c.pal.painted, chars->transform());
        f->transform()->SetPositionAndRotation(p.position + p.right * rng.range(3.4f, 5.6f) + glm::vec3(0, kPlatformTop, 0),
                                               p.rotation * engine::QuaternionEuler({0, rng.range(-150, -30), 0}));
        f->AddComponent<engine::Animator>();
        f->AddComponent<game::Civilian>()->initAnim = 0;
    }
    return chars;
}

void buildStation(const Ctx& c, const StationData& s, Transform* parent, int index) {
    GameObject* root = GameObject::Create("Station_" + s.name, parent);
    platformMesh(c, s, root->transform());
    GameObject* chars = waitingFigures(c, s, root->transform(), index);
    if (s.start) return;

    // Ahead of a platform to stop at, the cab view is held for the stop; a wrong station does
    // not announce itself.
    if (!s.wrong)
        trigger(c, "StationTrigger", root->transform(), offset(s.where, -110), 120)->AddComponent<game::StationTrigger>();

    GameObject* spotObj = at("ParkingSpot", root->transform(), c.route.PoseAt(offset(s.where, s.length / 2)));
    auto* spot = spotObj->AddComponent<game::ParkingSpot>();
    spot->SpotIndex = index;
    spot->isWrongStation = s.wrong;
    spot->Chars = chars;
    if (s.wrong) spotObj->AddComponent<game::WrongStation>();
    // The front of the train stops in the far end of the platform, the rest of it alongside.
    GameObject* front = trigger(c, "FrontTrigger", spotObj->transform(), offset(s.where, s.length - s.stopLength - 4), s.stopLength);
    auto* ft = front->AddComponent<game::ParkTriggers>();
    ft->Type = 0;
    ft->Spot = spot;
    GameObject* back = trigger(c, "BackTrigger", spotObj->transform(), offset(s.where, 2), s.stopLength);
    auto* bt = back->AddComponent<game::ParkTriggers>();
    bt->Type = 1;
    bt->Spot = spot;

    // The stopping point, marked so that a driver sees it from the cab as from outside: a tall
    // board with a stop sign at the platform edge, the stopping area painted along the edge and
    // two bars across the track bed at its ends.
    const float boardAt = s.length - 4 - s.stopLength / 2;
    const engine::TrackPose stop = c.route.PoseAt(offset(s.where, boardAt));
    auto m = std::make_shared<Mesh>();
    m->name = "StopBoard";
    const mat4 f = At(stop.position) * glm::mat4_cast(stop.rotation);
    const vec4 dark(0.2f, 0.2f, 0.22f, 1), white(0.97f, 0.97f, 0.97f, 1), blue(0.1f, 0.45f, 0.85f, 1);
    const vec4 paint(0.15f, 0.85f, 0.35f, 1), bar(0.98f, 0.85f, 0.1f, 1);
    AddBox(*m, f, {2.45f, kPlatformTop, -0.06f}, {2.6f, kPlatformTop + 3.4f, 0.06f}, dark);
    AddBox(*m, f, {1.75f, kPlatformTop + 3.2f, -0.07f}, {3.35f, kPlatformTop + 4.6f, 0.07f}, white);
    AddBox(*m, f, {1.85f, kPlatformTop + 3.3f, -0.08f}, {3.25f, kPlatformTop + 4.5f, 0.08f}, blue);
    AddBox(*m, f, {2.05f, kPlatformTop + 0.02f, -s.stopLength / 2}, {2.45f, kPlatformTop + 0.035f, s.stopLength / 2}, paint);
    for (float z : {-s.stopLength / 2, s.stopLength / 2})
        AddBox(*m, f, {-1.2f, 0.36f, z - 0.25f}, {1.2f, 0.40f, z + 0.25f}, bar);
    GameObject* boardObj = MeshObject("StopBoard", m, c.pal.painted, root->transform());
    // The sign's word, on both faces of the board.
    for (float yaw : {0.0f, 180.0f}) {
        GameObject* word = GameObject::Create("StopWord", boardObj->transform());
        word->transform()->SetPositionAndRotation(stop.position + stop.rotation * glm::vec3(2.55f, kPlatformTop + 3.9f, yaw == 0 ? -0.1f : 0.1f),
                                                  stop.rotation * engine::QuaternionEuler({0, yaw, 0}));
        auto* tm = word->AddComponent<engine::TextMesh>();
        tm->text = "STOP";
        tm->fontSize = 64;
        tm->characterSize = 0.07f;
        tm->color = white;
    }
    if (c.guide && !s.wrong)
        c.guide->AddStop(spot, stop.position, stop.forward, s.stopLength / 2, -boardAt, s.length - boardAt);
    if (c.recorder && !s.wrong) c.recorder->AddStation(spotObj, s.name, lineAt(c, offset(s.where, boardAt)));
}

// ---- the ends of the line -----------------------------------------------------------------

void buildBufferStop(const Ctx& c, const Route::End& end, Transform* parent) {
    GameObject* go = at("BufferStop", parent, end.pose);
    auto m = std::make_shared<Mesh>();
    m->name = "BufferStop";
    const vec4 red(0.75f, 0.12f, 0.1f, 1), white(0.95f, 0.95f, 0.95f, 1), dark(0.2f, 0.2f, 0.22f, 1);
    AddBox(*m, {-1.6f, 0.4f, 0.2f}, {1.6f, 1.9f, 0.8f}, red);
    AddBox(*m, {-1.6f, 1.2f, 0.19f}, {1.6f, 1.45f, 0.21f}, white);
    for (float x : {-1.2f, 1.2f}) AddBox(*m, {x - 0.12f, 0.3f, 0.8f}, {x + 0.12f, 1.9f, 3.2f}, dark);
    for (float x : {-0.95f, 0.95f})
        AddShape(*m, engine::Meshes::Cylinder(0.2f, 0.5f, 10), glm::rotate(At({x, 1.3f, 0.0f}), glm::half_pi<float>(), vec3(1, 0, 0)), dark);
    AddShape(*m, engine::Meshes::Sphere(0.22f, 6, 8), At({0, 2.25f, 0.5f}), vec4(1, 0.15f, 0.1f, 1));
    MeshObject("BufferStopMesh", m, c.pal.painted, go->transform());
    GameObject* barricade = GameObject::Create("Barricade", go->transform());
    barricade->transform()->SetLocalPosition({0, 0, 0.5f});
    auto* box = barricade->AddComponent<engine::BoxCollider>();
    box->center = {0, 1.4f, 0};
    box->size = {3.2f, 2.4f, 0.8f};
    barricade->AddComponent<game::Barricade>();
}

// ---- signs and checkpoints ----------------------------------------------------------------

void buildSpeedSigns(const Ctx& c, Transform* parent) {
    GameObject* group = GameObject::Create("SpeedZones", parent);
    group->AddComponent<game::SpeedZones>();
    for (const SpeedSignData& s : c.data.speedSigns) {
        GameObject* zone = trigger(c, "SpeedZone", group->transform(), s.where, 6);
        zone->tag = "SpeedZone";
        auto* sz = zone->AddComponent<game::SpeedZone>();
        sz->Limit = s.limit;
        // The board stands on the left of the line, facing the train.
        GameObject* board = GameObject::Create("SpeedBoard", zone->transform());
        board->transform()->SetLocalPosition({-3.3f, 0, 0});
        auto m = std::make_shared<Mesh>();
        m->name = "SpeedBoard";
        AddBox(*m, {-0.06f, 0, -0.06f}, {0.06f, 3.0f, 0.06f}, vec4(0.55f, 0.55f, 0.58f, 1));
        mat4 disc = glm::rotate(At({0, 3.5f, -0.08f}), glm::half_pi<float>(), vec3(1, 0, 0));
        AddShape(*m, engine::Meshes::Cylinder(0.62f, 0.06f, 24), disc, vec4(0.85f, 0.1f, 0.1f, 1));
        AddShape(*m, engine::Meshes::Cylinder(0.5f, 0.08f, 24), disc, vec4(0.97f, 0.97f, 0.97f, 1));
        MeshObject("SpeedBoardMesh", m, c.pal.painted, board->transform());
        GameObject* label = textSign("SpeedText", board->transform(), {0, 3.5f, -0.14f}, std::to_string(s.limit),
                                     vec4(0.05f, 0.05f, 0.05f, 1), 0.06f);
        sz->Board = board;
        sz->SpeedText = label;
    }
}

void buildCheckpoints(const Ctx& c, Transform* parent) {
    GameObject* group = GameObject::Create("Checkpoints", parent);
    for (const CheckpointData& s : c.data.checkpoints) {
        GameObject* cp = trigger(c, "XPTrigger", group->transform(), s.where, 4);
        cp->tag = "XPTrigger";
        // A striped post on each side, gone once passed.
        auto m = std::make_shared<Mesh>();
        m->name = "Checkpoint";
        for (float x : {-2.9f, 2.9f})
            for (int k = 0; k < 5; ++k)
                AddBox(*m, {x - 0.1f, 0.5f * k, 1.9f}, {x + 0.1f, 0.5f * (k + 1), 2.1f},
                       k % 2 ? vec4(0.1f, 0.1f, 0.1f, 1) : vec4(0.2f, 0.85f, 0.3f, 1));
        AddBox(*m, {-2.9f, 2.5f, 1.95f}, {2.9f, 2.7f, 2.05f}, vec4(0.2f, 0.85f, 0.3f, 1));
        MeshObject("CheckpointMesh", m, c.pal.lamps, cp->transform());
    }
}

// ---- level crossings, horn zones and road traffic -----------------------------------------

GameObject* gate(const std::string& name, Transform* parent, glm::vec3 local, float yaw, const Palette& pal) {
    GameObject* pivot = GameObject::Create(name, parent);
    pivot->transform()->SetLocalPosition(local);
    pivot->transform()->SetLocalEulerAngles({0, yaw, 90});  // raised until the train comes
    auto m = std::make_shared<Mesh>();
    m->name = "GateArm";
    for (int k = 0; k < 6; ++k)
        AddBox(*m, {0.3f + 0.8f * k, -0.07f, -0.07f}, {1.1f + 0.8f * k, 0.07f, 0.07f},
               k % 2 ? vec4(0.9f, 0.1f, 0.1f, 1) : vec4(0.97f, 0.97f, 0.97f, 1));
    MeshObject("GateArm", m, pal.painted, pivot->transform());
    auto post = std::make_shared<Mesh>();
    post->name = "GatePost";
    AddBox(*post, {-0.2f, -1.1f, -0.2f}, {0.2f, 0.2f, 0.2f}, vec4(0.3f, 0.3f, 0.32f, 1));
    MeshObject("GatePost", post, pal.painted, parent)->transform()->SetLocalPosition(local);
    return pivot;
}

std::shared_ptr<Mesh> carMesh(vec4 paint) {
    return Deferred("Car", [paint](Mesh& m) {
        AddBox(m, {-0.9f, 0.35f, -2.1f}, {0.9f, 1.1f, 2.1f}, paint);
        AddBox(m, {-0.8f, 1.1f, -1.1f}, {0.8f, 1.7f, 1.0f}, paint * 0.9f);
        AddBox(m, {-0.81f, 1.15f, -1.0f}, {0.81f, 1.6f, 0.9f}, vec4(0.12f, 0.16f, 0.22f, 1));
        for (float z : {-1.35f, 1.35f})
            for (float x : {-0.85f, 0.85f})
                AddShape(m, engine::Meshes::Cylinder(0.35f, 0.22f, 12),
                         glm::rotate(At({x, 0.35f, z}), glm::half_pi<float>(), vec3(0, 0, 1)), vec4(0.08f, 0.08f, 0.08f, 1));
    });
}

void buildHornZone(const Ctx& c, const HornZoneData& h, Transform* parent, int index) {
    const engine::TrackPose x = c.route.PoseAt(h.where);
    GameObject* zone = at("HornZone" + std::to_string(index), parent, x);
    auto* hz = zone->AddComponent<game::HornZone>();

    // The road across the line, and its gates on either side.
    auto road = std::make_shared<Mesh>();
    road->name = "Road";
    const vec4 asphalt(0.28f, 0.28f, 0.30f, 1), white(0.9f, 0.9f, 0.9f, 1);
    for (float s : {-1.0f, 1.0f}) {
        AddBox(*road, {s > 0 ? 2.4f : -90.0f, -0.1f, -3.5f}, {s > 0 ? 90.0f : -2.4f, 0.05f, 3.5f}, asphalt);
        AddBox(*road, {s > 0 ? 2.4f : -90.0f, 0.05f, -0.1f}, {s > 0 ? 90.0f : -2.4f, 0.06f, 0.1f}, white);
    }
    AddBox(*road, {-2.4f, 0.0f, -3.5f}, {2.4f, 0.5f, 3.5f}, asphalt * 1.1f);  // the crossing deck
    for (float s : {-1.0f, 1.0f}) {  // cross-buck warning signs
        mat4 t = At({s * 5.5f, 0, -s * 4.5f}, s > 0 ? 0.0f : 180.0f);
        AddBox(*road, t, {-0.06f, 0, -0.06f}, {0.06f, 2.6f, 0.06f}, vec4(0.6f, 0.6f, 0.62f, 1));
        AddBox(*road, t * glm::rotate(At({0, 2.6f, 0.1f}), glm::radians(40.0f), vec3(0, 0, 1)), {-0.8f, -0.1f, 0}, {0.8f, 0.1f, 0.05f},
               vec4(0.9f, 0.15f, 0.12f, 1));
        AddBox(*road, t * glm::rotate(At({0, 2.6f, 0.1f}), glm::radians(-40.0f), vec3(0, 0, 1)), {-0.8f, -0.1f, 0}, {0.8f, 0.1f, 0.05f},
               vec4(0.9f, 0.15f, 0.12f, 1));
    }
    MeshObject("Road", road, c.pal.painted, zone->transform());
    hz->Gate1 = gate("Gate1", zone->transform(), {-5.5f, 1.1f, -4.2f}, 0, c.pal);
    hz->Gate2 = gate("Gate2", zone->transform(), {5.5f, 1.1f, 4.2f}, 180, c.pal);

    GameObject* enabler = trigger(c, "HornZoneEnebler", zone->transform(), offset(h.where, -h.enablerBefore), 10);
    enabler->AddComponent<game::HornZoneEnebler>();
    GameObject* main = trigger(c, "HornZoneMain", zone->transform(), offset(h.where, -h.mainLength), h.mainLength);
    main->AddComponent<game::HornZoneMainTrigger>();
    // A horn board where the zone begins.
    GameObject* board = at("HornBoard", zone->transform(), c.route.PoseAt(offset(h.where, -h.mainLength)));
    auto bm = std::make_shared<Mesh>();
    bm->name = "HornBoard";
    AddBox(*bm, {-3.36f, 0, -0.06f}, {-3.24f, 2.6f, 0.06f}, vec4(0.55f, 0.55f, 0.58f, 1));
    AddBox(*bm, {-3.8f, 2.6f, -0.08f}, {-2.8f, 3.4f, 0.0f}, vec4(0.97f, 0.8f, 0.1f, 1));
    MeshObject("HornBoardMesh", bm, c.pal.painted, board->transform());
    textSign("HornLetter", board->transform(), {-3.3f, 3.0f, -0.1f}, "W", vec4(0.05f, 0.05f, 0.05f, 1), 0.07f);

    int k = 0;
    for (const RoadCarData& car : h.cars) {
        const float side = car.fromLeft ? -1.0f : 1.0f;
        GameObject* path = GameObject::Create("CarPath" + std::to_string(k), zone->transform());
        for (float d : {70.0f, 30.0f, 0.0f, -30.0f, -70.0f}) {
            GameObject* p = GameObject::Create("Point", path->transform());
            p->transform()->SetLocalPosition({side * d, 0.05f, side * 1.8f});
        }
        GameObject* vehicle = MeshObject("RoadCar" + std::to_string(k), carMesh(car.color), c.pal.painted, zone->transform());
        vehicle->tag = "DummyAI";
        vehicle->layer = kTrainLayer;
        vehicle->transform()->SetLocalPosition({side * 70.0f, 0.05f, side * 1.8f});
        auto* box = vehicle->AddComponent<engine::BoxCollider>();
        box->center = {0, 1.0f, 0};
        box->size = {1.8f, 1.4f, 4.2f};
        auto* ai = vehicle->AddComponent<game::DummyAICar>();
        ai->PathGroup = path->transform();
        ai->time = car.time;
        ai->delay = car.delay;
        ai->looptype = 0;
        ai->Auto = false;
        vehicle->SetActive(false);
        GameObject* t = trigger(c, "AICarTrigger", zone->transform(), offset(h.where, -car.triggerBefore), 6);
        t->AddComponent<game::AICarTrigger>()->Cars.emplace_back(vehicle);
        ++k;
    }
}

// ---- signals and AI trains ----------------------------------------------------------------

GameObject* lamp(const std::string& name, Transform* parent, glm::vec3 local, vec4 color, const Palette& pal, bool on) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    AddShape(*m, engine::Meshes::Sphere(0.16f, 6, 8), mat4(1.0f), color);
    GameObject* go = MeshObject(name, m, pal.lamps, parent);
    go->transform()->SetLocalPosition(local);
    go->SetActive(on);
    return go;
}

GameObject* aiTrain(const Ctx& c, const AiTrainData& ai, const engine::TrackPose& crossing, glm::vec3 dir, Transform* parent) {
    // It waits `approach` metres out on its own line and runs back along -forward, so it faces
    // away from the crossing it is about to cross.
    GameObject* train = GameObject::Create("AITrain", parent);
    train->transform()->SetPosition(crossing.position + dir * ai.approach);
    train->transform()->LookAt(crossing.position + dir * (ai.approach + 10));
    train->tag = "AIBody";
    train->layer = kTrainLayer;
    auto* rb = train->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* move = train->AddComponent<game::DummyAITrainMove>();
    move->Speed = ai.speed;
    const vec4 paint(0.2f, 0.22f, 0.26f, 1), stripe(0.95f, 0.55f, 0.1f, 1);
    const float len = 17.0f;
    for (int i = 0; i <= ai.cars; ++i) {
        GameObject* car = GameObject::Create(i == 0 ? "AILoco" : "AICar" + std::to_string(i), train->transform());
        car->tag = "AIBody";
        car->layer = kTrainLayer;
        car->transform()->SetLocalPosition({0, 0, (len + 1) * i});
        auto* box = car->AddComponent<engine::BoxCollider>();
        box->center = {0, 2.4f, 0};
        box->size = {2.9f, 3.2f, len};
        auto m = std::make_shared<Mesh>();
        m->name = "AICar";
        AddBox(*m, {-1.45f, 0.8f, -len / 2}, {1.45f, i == 0 ? 4.2f : 3.9f, len / 2}, i == 0 ? stripe : paint);
        AddBox(*m, {-1.46f, 2.0f, -len / 2}, {1.46f, 2.3f, len / 2}, i == 0 ? paint : stripe);
        for (float z : {-len / 2 + 3, len / 2 - 3})
            for (float x : {-0.72f, 0.72f})
                AddShape(*m, engine::Meshes::Cylinder(0.5f, 0.12f, 12), glm::rotate(At({x, 1.1f, z}), glm::half_pi<float>(), vec3(0, 0, 1)),
                         vec4(0.1f, 0.1f, 0.1f, 1));
        if (i == 0) AddBox(*m, {-1.0f, 3.0f, -len / 2 - 0.02f}, {1.0f, 3.8f, -len / 2}, vec4(0.1f, 0.15f, 0.2f, 1));
        MeshObject("AICarMesh", m, c.pal.painted, car->transform());
    }
    // Markers at the leading end (toward the crossing, -z) and the trailing end; high up, clear
    // of the player's front collider.
    auto marker = [&](const std::string& name, float z) {
        GameObject* go = GameObject::Create(name, train->transform());
        go->transform()->SetLocalPosition({0, 3.6f, z});
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->size = {1.0f, 0.6f, 0.6f};
    };
    marker("AIFront", -len / 2 - 0.4f);
    marker("AIBack", (len + 1) * ai.cars + len / 2 + 0.4f);
    train->SetActive(false);
    return train;
}

void buildSignal(const Ctx& c, const SignalData& s, Transform* parent, int index) {
    const engine::TrackPose p = c.route.PoseAt(s.where);
    GameObject* root = GameObject::Create("SignalSite" + std::to_string(index), parent);
    GameObject* sig = at("Signal", root->transform(), p);
    auto* sc = sig->AddComponent<game::Signal>();
    auto mast = std::make_shared<Mesh>();
    mast->name = "SignalMast";
    AddBox(*mast, {-3.1f, 0, -0.1f}, {-2.9f, 5.6f, 0.1f}, vec4(0.3f, 0.3f, 0.32f, 1));
    AddBox(*mast, {-3.35f, 4.0f, -0.25f}, {-2.65f, 5.5f, -0.1f}, vec4(0.08f, 0.08f, 0.09f, 1));
    MeshObject("SignalMast", mast, c.pal.painted, sig->transform());
    sc->RedLight = lamp("RedLight", sig->transform(), {-3.0f, 5.1f, -0.3f}, vec4(1, 0.12f, 0.08f, 1), c.pal, false);
    sc->GreenLight = lamp("GreenLight", sig->transform(), {-3.0f, 4.4f, -0.3f}, vec4(0.2f, 1, 0.35f, 1), c.pal, true);
    // The semaphore arm: level for danger, raised for clear.
    GameObject* arm = GameObject::Create("Gate", sig->transform());
    arm->transform()->SetLocalPosition({-3.0f, 5.8f, -0.15f});
    arm->transform()->SetLocalEulerAngles({0, 0, 90});
    auto am = std::make_shared<Mesh>();
    am->name = "SemaphoreArm";
    AddBox(*am, {0.0f, -0.12f, -0.03f}, {1.4f, 0.12f, 0.03f}, vec4(0.9f, 0.1f, 0.1f, 1));
    AddBox(*am, {1.0f, -0.1f, -0.035f}, {1.15f, 0.1f, 0.035f}, vec4(0.97f, 0.97f, 0.97f, 1));
    MeshObject("SemaphoreArm", am, c.pal.painted, arm->transform());
    sc->Gate = arm;
    GameObject* fine = trigger(c, "FineTrigger", sig->transform(), s.where, s.fineLength);
    fine->AddComponent<game::FineTrigger>();
    fine->SetActive(false);
    sc->FineTrigger = fine;
    if (c.recorder) c.recorder->AddSignal(sc->RedLight.get(), lineAt(c, s.where));

    if (!s.aiTrain) return;
    const AiTrainData& ai = *s.aiTrain;
    const engine::TrackPose x = c.route.PoseAt(offset(s.where, s.crossingAfter));
    const glm::vec3 dir = ai.fromLeft ? -x.right : x.right;
    // The AI line: a straight across the route, drawn only (the AI train keeps to it itself).
    auto line = std::make_shared<Mesh>();
    line->name = "AILine";
    std::vector<LinePoint> pts;
    for (float d = -ai.approach - 80; d <= ai.approach + 80; d += 10) {
        const glm::vec3 f = -dir;
        pts.push_back({x.position - f * d, f, glm::vec3(f.z, 0, -f.x), d});
    }
    Sweep(*line, pts, 0, {{-2.3f, -0.08f}, {-1.55f, 0.29f}, {1.55f, 0.29f}, {2.3f, -0.08f}},
          {vec4(0.47f, 0.44f, 0.40f, 1), vec4(0.56f, 0.53f, 0.49f, 1), vec4(0.47f, 0.44f, 0.40f, 1), vec4(0.47f, 0.44f, 0.40f, 1)});
    for (float side : {-0.7175f, 0.7175f})
        Sweep(*line, pts, side, {{-0.036f, 0.45f}, {-0.036f, 0.62f}, {0.036f, 0.62f}, {0.036f, 0.45f}},
              {vec4(0.42f, 0.40f, 0.39f, 1), vec4(0.78f, 0.78f, 0.80f, 1), vec4(0.42f, 0.40f, 0.39f, 1), vec4(0.42f, 0.40f, 0.39f, 1)});
    MeshObject("AILine", line, c.pal.gravel, root->transform());

    GameObject* train = aiTrain(c, ai, x, dir, root->transform());
    // Start: the player's train passes; clear: the AI train's tail is past the line; end: its
    // head reaches the end of its run.
    GameObject* start = trigger(c, "AiTrainStart", root->transform(), offset(s.where, -ai.startBefore), 8);
    auto* st = start->AddComponent<game::AiTrainTrigger>();
    st->type = 0;
    st->Train = train;
    st->Signal = sig;
    auto aiTrigger = [&](const std::string& name, float along, int type) {
        GameObject* go = GameObject::Create(name, root->transform());
        go->transform()->SetPosition(x.position - dir * along);
        go->transform()->LookAt(x.position - dir * (along + 1));
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->isTrigger = true;
        b->center = {0, 3.0f, 0};
        b->size = {4, 3, 4};
        auto* t = go->AddComponent<game::AiTrainTrigger>();
        t->type = type;
        t->Train = train;
        t->Signal = sig;
        return go;
    };
    aiTrigger("AiTrainClear", 12, 2);
    aiTrigger("AiTrainEnd", ai.approach + 40, 1);
}

// ---- junctions ----------------------------------------------------------------------------

void buildJunction(const Ctx& c, const Route::Junction& j, Transform* parent) {
    GameObject* root = GameObject::Create("Junction_" + j.name, parent);
    GameObject* tm = trigger(c, "TurnManager", root->transform(), Placement{j.at - j.triggerBefore, {}}, j.triggerBefore + 4);
    auto* t = tm->AddComponent<game::TurnManager>();
    t->LeftTrack = j.leftFirst->transform();
    t->RightTrack = j.rightFirst->transform();
    t->DefaultLeft = j.defaultLeft;
    t->TargetisLeft = j.routeLeft;
    auto* indicator = trigger(c, "TurnIndicator", root->transform(), Placement{j.at - j.indicatorBefore, {}}, 6)->AddComponent<game::TurnIndicator>();
    indicator->isLeft = j.routeLeft;
    GameObject* reset = trigger(c, "TurnReset", root->transform(), Placement{j.at + j.resetAfter, {}}, 6);
    reset->AddComponent<game::TurnReset>();
    // The arrow stays up until the train is through the junction.
    indicator->HoldWhile = reset;
    // A points lamp beside the switch.
    const engine::TrackPose p = c.route.PoseAt(j.at - 6);
    auto m = std::make_shared<Mesh>();
    m->name = "PointsLever";
    const mat4 f = At(p.position) * glm::mat4_cast(p.rotation);
    AddBox(*m, f, {-3.2f, 0, -0.4f}, {-2.6f, 0.6f, 0.4f}, vec4(0.3f, 0.3f, 0.32f, 1));
    AddBox(*m, f, {-2.95f, 0.6f, -0.05f}, {-2.85f, 1.6f, 0.05f}, vec4(0.9f, 0.8f, 0.1f, 1));
    MeshObject("PointsLever", m, c.pal.painted, root->transform());
}

// ---- the rest along the line --------------------------------------------------------------

void buildFuelStop(const Ctx& c, const FuelStopData& f, Transform* parent, int index) {
    GameObject* spotObj = at("FuelStop" + std::to_string(index), parent, c.route.PoseAt(offset(f.where, f.length / 2)));
    auto* spot = spotObj->AddComponent<game::ParkingSpot>();
    spot->SpotIndex = 100 + index;
    GameObject* trig = trigger(c, "FuelTrigger", spotObj->transform(), f.where, f.length);
    auto* ft = trig->AddComponent<game::FuelTriggers>();
    ft->Spot = spot;
    // Its pop-up, on the HUD canvas; the continue button goes back to this stop.
    auto* bg = GameObject::Create("FuelPopUp", c.canvas->transform())->AddComponent<engine::RectTransform>();
    bg->anchorMin = bg->anchorMax = {0.5f, 0.5f};
    bg->sizeDelta = {560, 260};
    auto* img = bg->gameObject()->AddComponent<engine::Image>();
    img->sprite = icons::Panel();
    img->color = {0.06f, 0.09f, 0.14f, 0.92f};
    GameObject* title = GameObject::Create("FuelText", bg->transform());
    auto* trt = title->AddComponent<engine::RectTransform>();
    trt->anchoredPosition = {0, 50};
    trt->sizeDelta = {500, 80};
    auto* tt = title->AddComponent<engine::Text>();
    tt->text = "Refuelled. Ready to go on.";
    tt->fontSize = 30;
    tt->alignment = engine::TextAnchor::MiddleCenter;
    tt->raycastTarget = false;
    GameObject* btn = GameObject::Create("OnContinueBtnClicked", bg->transform());
    auto* brt = btn->AddComponent<engine::RectTransform>();
    brt->anchoredPosition = {0, -60};
    brt->sizeDelta = {240, 64};
    auto* bimg = btn->AddComponent<engine::Image>();
    bimg->sprite = icons::Panel();
    bimg->color = {0.16f, 0.45f, 0.85f, 1};
    btn->AddComponent<engine::Button>()->onClick.AddCall(trig, "OnContinueBtnClicked");
    GameObject* cap = GameObject::Create("Caption", btn->transform());
    auto* crt = cap->AddComponent<engine::RectTransform>();
    crt->Stretch();
    auto* ct = cap->AddComponent<engine::Text>();
    ct->text = "Continue";
    ct->fontSize = 26;
    ct->alignment = engine::TextAnchor::MiddleCenter;
    ct->raycastTarget = false;
    bg->gameObject()->SetActive(false);
    ft->FuelPopUp = bg->gameObject();
    // The pumps beside the line.
    auto m = std::make_shared<Mesh>();
    m->name = "FuelPumps";
    for (float z = -f.length / 2 + 4; z < f.length / 2; z += 8) {
        AddBox(*m, {3.0f, 0, z - 0.4f}, {3.8f, 2.2f, z + 0.4f}, vec4(0.9f, 0.75f, 0.1f, 1));
        AddBox(*m, {2.9f, 2.2f, z - 0.6f}, {3.9f, 2.4f, z + 0.6f}, vec4(0.2f, 0.2f, 0.22f, 1));
    }
    MeshObject("FuelPumps", m, c.pal.painted, spotObj->transform());
}

void buildHelps(const Ctx& c, Transform* parent) {
    GameObject* group = GameObject::Create("Helps", parent);
    static const std::pair<const char*, game::HelpType> kTypes[] = {
        {"Swipe", game::HelpType::Swipe},   {"Brake", game::HelpType::Brake},   {"Camera", game::HelpType::Camera},
        {"turn", game::HelpType::turn},     {"combo1", game::HelpType::combo1}, {"combo2", game::HelpType::combo2},
        {"HornXP", game::HelpType::HornXP}, {"Signal", game::HelpType::Signal}};
    for (const HelpData& h : c.data.helps) {
        if (h.type == "BreakArrow") {
            trigger(c, "BreakHelpTrigger", group->transform(), h.where, 6)->AddComponent<game::BreakHelpTrigger>();
            continue;
        }
        if (h.type == "TurnArrow") {
            trigger(c, "TurnHelpTrigger", group->transform(), h.where, 6)->AddComponent<game::TurnHelpTrigger>();
            continue;
        }
        for (const auto& [name, type] : kTypes) {
            if (h.type != name) continue;
            auto* he = trigger(c, std::string("HelpEnabler_") + name, group->transform(), h.where, 6)->AddComponent<game::HelpEnabler>();
            he->Type = type;
            he->ComboObj1 = c.gm.Combo1;
            he->ComboObj2 = c.gm.Combo2;
        }
    }
}

void buildMarkers(const Ctx& c, Transform* parent) {
    for (const SavePointData& s : c.data.savePoints) {
        // The save point's own pose is where a restarted train's rear stands.
        GameObject* go = at("SavePoint", parent, c.route.PoseAt(s.where));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0, 0.5f * (kTriggerBottom + kTriggerTop), 40};
        box->size = {kTriggerWidth, kTriggerTop - kTriggerBottom, 80};
        go->AddComponent<game::SavePoint>();
    }
    for (const SpotCameraData& s : c.data.spotCameras) {
        const engine::TrackPose p = c.route.PoseAt(s.where);
        GameObject* spot = GameObject::Create("SpotCamPlace", parent);
        spot->transform()->SetPosition(p.position + p.right * s.offset.x + glm::vec3(0, s.offset.y, 0) + p.forward * s.offset.z);
        auto* on = trigger(c, "SpotCameraTrigger", parent, s.where, 6)->AddComponent<game::SpotCameraTrigger>();
        on->enable = true;
        on->Spot = spot->transform();
        trigger(c, "SpotCameraTrigger", parent, offset(s.where, s.length), 6)->AddComponent<game::SpotCameraTrigger>()->enable = false;
    }
    for (const TrackCustomizerData& t : c.data.trackCustomizers) {
        auto* tc = trigger(c, "TrackCustomizer", parent, t.where, 6)->AddComponent<game::TrackCustomizer>();
        for (const std::string& n : t.disable)
            if (GameObject* go = GameObject::FindIncludingInactive(n)) tc->TracksToDisable.emplace_back(go);
            else engine::Debug::LogError("level " + std::to_string(c.data.level) + ": track customizer names no object " + n);
        for (const std::string& n : t.enable)
            if (GameObject* go = GameObject::FindIncludingInactive(n)) tc->TracksToEnable.emplace_back(go);
            else engine::Debug::LogError("level " + std::to_string(c.data.level) + ": track customizer names no object " + n);
    }
}

void buildGroundUnderLine(const Ground& g, Transform* parent) {
    // Where a train that leaves the rails comes down: flat, just under the track bed, and on the
    // trains' layer so their bodies meet it.
    GameObject* go = GameObject::Create("GroundBelowLine", parent);
    go->tag = "Ground";
    go->layer = kTrainLayer;
    const glm::vec2 size(g.nx * g.cell, g.nz * g.cell);
    go->transform()->SetPosition({g.origin.x + size.x / 2, -0.8f, g.origin.y + size.y / 2});
    go->AddComponent<engine::BoxCollider>()->size = {size.x, 1.0f, size.y};
}

void buildFallback(const std::string& why) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* label = GameObject::Create("LevelError", canvas->transform());
    auto* rt = label->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {1100, 300};
    auto* t = label->AddComponent<engine::Text>();
    t->text = "This level could not be loaded.\n" + why;
    t->fontSize = 26;
    t->alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace

std::string LevelSceneName(int level) { return "Level" + std::to_string(level); }

bool IsLevelSceneName(const std::string& scene) {
    return scene.rfind("Level", 0) == 0 && scene.size() > 5 && std::isdigit(static_cast<unsigned char>(scene[5]));
}

void AddLevelScenes() {
    for (const LevelTableEntry& e : LevelTable()) {
        const int n = e.level;
        engine::SceneManager::AddToBuild(LevelSceneName(n), [n] { BuildLevelScene(n); });
    }
}

void BuildLevelScene(int level) {
    LevelData data;
    std::string why;
    if (!LoadLevel(level, data, why)) {
        engine::Debug::LogError("Level" + std::to_string(level) + " cannot be built: " + why);
        buildFallback(why);
        return;
    }
    BuildLevel(data);
}

void BuildLevel(const LevelData& data) {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = {0.74f, 0.82f, 0.90f, 1};
    engine::RenderSettings::fogDensity = data.scenery.fogDensity;
    engine::RenderSettings::ambientLight = {0.40f, 0.43f, 0.50f, 1};
    // The cab controls' layer touches nothing; the camera's ray still finds them.
    for (int l = 0; l < 32; ++l) engine::Physics::IgnoreLayerCollision(9, l, true);

    Route route;
    std::string why;
    if (!route.Build(data, why)) {
        engine::Debug::LogError("Level" + std::to_string(data.level) + " cannot be built: " + why);
        buildFallback(why);
        return;
    }
    const Palette pal = MakePalette();
    const Ground ground = BuildScenery(data, route, pal);

    GameObject* gmObj = GameObject::Create("GameManager");
    auto* gm = gmObj->AddComponent<game::EngineController>();
    gmObj->AddComponent<game::Timer>();
    gmObj->AddComponent<game::KeyboardDriving>();
    for (const LevelTableEntry& e : LevelTable()) gm->maxXP.push_back(e.maxXP);
    if (int(gm->maxXP.size()) < data.level) gm->maxXP.resize(size_t(data.level), data.maxXP);
    gm->maxXP[size_t(data.level - 1)] = data.maxXP;
    GameObject* canvas = BuildHud(*gm, gmObj);

    // The trackside camera of the spot shots: it follows the train while it is on.
    GameObject* spotCam = GameObject::Create("SpotCam");
    auto* sc = spotCam->AddComponent<engine::Camera>();
    sc->depth = 3;
    sc->fieldOfView = 45;
    sc->farClipPlane = 900;
    spotCam->AddComponent<game::LookAt>();
    gm->SpotCam = spotCam;

    // The line that talks the driver into each platform, low in the middle of the screen (over
    // the cab's desk, clear of the line ahead and its stop board), on a dark strip so that it
    // reads over scenery as well.
    GameObject* hintBack = GameObject::Create("StopHintBack", gm->HUD ? gm->HUD->transform() : canvas->transform());
    auto* backRect = hintBack->AddComponent<engine::RectTransform>();
    backRect->anchorMin = backRect->anchorMax = {0.5f, 0};
    backRect->anchoredPosition = {0, 150};
    backRect->sizeDelta = {640, 60};
    auto* backImage = hintBack->AddComponent<engine::Image>();
    backImage->color = glm::vec4(0.05f, 0.07f, 0.10f, 0.78f);
    backImage->raycastTarget = false;
    GameObject* hintObj = GameObject::Create("StopHint", hintBack->transform());
    auto* hintRect = hintObj->AddComponent<engine::RectTransform>();
    hintRect->anchorMin = hintRect->anchorMax = {0.5f, 0.5f};
    hintRect->anchoredPosition = {0, 0};
    hintRect->sizeDelta = {620, 56};
    auto* hint = hintObj->AddComponent<engine::Text>();
    hint->fontSize = 36;
    hint->fontStyle = engine::FontStyle::Bold;
    hint->alignment = engine::TextAnchor::MiddleCenter;
    hint->raycastTarget = false;
    hint->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    hintBack->SetActive(false);
    // The way back after a missed station, offered beside the word at once; a button rather than
    // a dialog, so that the driver can still brake while deciding.
    GameObject* goBack = GameObject::Create("MissedSavePoint", hintBack->transform()->parent());
    auto* goBackRect = goBack->AddComponent<engine::RectTransform>();
    goBackRect->anchorMin = goBackRect->anchorMax = {0.5f, 0};
    goBackRect->anchoredPosition = {0, 226};
    goBackRect->sizeDelta = {360, 64};
    auto* goBackImage = goBack->AddComponent<engine::Image>();
    goBackImage->sprite = icons::Panel();
    goBackImage->color = {0.16f, 0.45f, 0.85f, 1};
    if (gm->SavePannel) goBack->AddComponent<engine::Button>()->onClick.AddCall(gm->SavePannel.get(), "Show");
    GameObject* goBackCaption = GameObject::Create("Caption", goBack->transform());
    goBackCaption->AddComponent<engine::RectTransform>()->Stretch();
    auto* goBackText = goBackCaption->AddComponent<engine::Text>();
    goBackText->text = "Last save point";
    goBackText->fontSize = 28;
    goBackText->alignment = engine::TextAnchor::MiddleCenter;
    goBackText->raycastTarget = false;
    screens::Follow(goBackText, "HudSavePointOffer");
    goBack->SetActive(false);
    auto* guide = gmObj->AddComponent<game::StopGuide>();
    guide->Hint = hint;
    guide->Back = hintBack;
    guide->GoBack = goBack;
    // The clock counts from the first hand-back: the opening boarding is not the player's time.
    if (auto* clock = gmObj->GetComponent<game::Timer>()) clock->waitForDeparture = true;

    // The run record: the line's segments by distance, so the drive is followed along it.
    auto* recorder = gmObj->AddComponent<game::RunRecorder>();
    recorder->lineLength = route.length();
    for (const Route::Span& s : route.spans()) recorder->AddPiece(s.segment, s.start);
    for (const Route::Junction& j : route.junctions())
        for (const Route::Span& s : j.siding) recorder->AddPiece(s.segment, j.at + s.start);

    Ctx c{data, route, pal, ground, *gm, gmObj, canvas, guide, recorder};
    GameObject* line = GameObject::Create("Line");
    int index = 0;
    const StationData* start = nullptr;
    for (const StationData& s : data.stations) {
        buildStation(c, s, line->transform(), index++);
        if (s.start) start = &s;
    }
    for (const Route::End& e : route.ends()) buildBufferStop(c, e, line->transform());
    buildSpeedSigns(c, line->transform());
    buildCheckpoints(c, line->transform());
    index = 0;
    for (const HornZoneData& h : data.hornZones) buildHornZone(c, h, line->transform(), index++);
    index = 0;
    for (const SignalData& s : data.signals) buildSignal(c, s, line->transform(), index++);
    for (const Route::Junction& j : route.junctions()) buildJunction(c, j, line->transform());
    index = 0;
    for (const FuelStopData& f : data.fuelStops) buildFuelStop(c, f, line->transform(), index++);
    buildHelps(c, line->transform());
    buildMarkers(c, line->transform());
    buildGroundUnderLine(ground, line->transform());

    // The catalogue's trains at the start platform, their fronts near its far end, all waiting inactive.
    GameObject* trains = GameObject::Create("PlayerTrains");
    gm->TrainsPaarent = trains;
    GameObject* firstCab = nullptr;
    for (int n = 1; n <= TrainCount(); ++n) {
        const float frontAt = start->where.at + start->length - 6;
        Placement rear{frontAt - TrainLength(n), start->where.siding};
        float along = 0;
        engine::TrackSegment* seg = route.SegmentAt(rear, &along);
        TrainObjects t = BuildPlayerTrain(n, trains->transform(), seg, along);
        if (!firstCab) firstCab = t.cabCamera;
        // The boarding shot ends with the passengers ready: that is when the door button shows.
        if (auto* cm = t.root->GetComponent<game::CameraManager>(); cm && !cm->ActionCamAnim.empty() && cm->ActionCamAnim[0]) {
            cm->ActionCamAnim[0]->endMessageTarget = gmObj;
            cm->ActionCamAnim[0]->endMessage = "ShowDoorButton";
        }
        t.root->SetActive(false);
    }

    game::SkyDomeObjects sky = game::BuildSkyDome(firstCab ? firstCab->GetComponent<engine::Camera>() : nullptr, 1200.0f);
    if (auto* s = sky.manager->GetComponent<game::skydomeScript2>()) {
        s->TIME = data.scenery.hour >= 0 ? data.scenery.hour : 10.5f + float((data.level * 3) % 7) * 0.6f;
        sky.manager->AddComponent<SkyEye>()->sky = s;
    }
}

}  // namespace content
