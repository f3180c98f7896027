#include "app/autopilot/driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rail_train.h"
#include "engine/physics/track.h"
#include "engine/render/components.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controls/accel_liver.h"
#include "game/level/hazards/fuel_triggers.h"
#include "game/level/help/combo_help.h"
#include "game/level/help/help_pop.h"
#include "game/level/stations/park_triggers.h"
#include "game/level/stations/parking_spot.h"
#include "game/level/stations/station_trigger.h"
#include "game/level/track/turn_manager.h"
#include "game/level/train/move_train.h"
#include "game/level/train/train_self_controll.h"
#include "game/level/zones/horn_zone_main_trigger.h"
#include "game/level/zones/signal.h"
#include "game/level/zones/speed_zone.h"

namespace app::autopilot {
namespace {

using engine::GameObject;

constexpr float kStep = 2.0f;           // metres between the route's points
constexpr float kOnRoute = 3.0f;        // a trigger further off the route is on another line
constexpr float kPlanDecel = 0.55f;     // m/s^2 the driver plans to slow by
constexpr float kStopEntry = 6.0f;      // metres into the platform's stopping area to aim for
constexpr float kStopSpeed = 6.5f;      // display speed on entering it (a stop counts below 10)
constexpr float kSignalDecel = 0.4f;    // m/s^2 planned for a stop at a red signal
constexpr float kSignalGap = 10.0f;     // metres short of a red signal's penalty zone
constexpr float kHornHold = 0.5f;       // real seconds the horn is held
constexpr float kLeverTravel = 0.05f;   // screen heights the finger pushes the cab lever by

game::EngineController* liveController() {
    return game::EngineController::instance.isLive() ? game::EngineController::instance.get() : nullptr;
}

game::TrainSelfControll* liveTrain() {
    return game::TrainSelfControll::instance.isLive() ? game::TrainSelfControll::instance.get() : nullptr;
}

GameObject* findBelow(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

float hashUnit(std::uint32_t seed, std::uint32_t salt) {
    std::uint32_t h = seed * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

Driver::Driver(std::uint32_t seed)
    : seed_(seed), margin_(2.5f + 1.5f * hashUnit(seed, 1)), reaction_(0.25f + 0.35f * hashUnit(seed, 2)) {}

// ---- route ----------------------------------------------------------------------------------

bool Driver::learn() {
    game::TrainSelfControll* train = liveTrain();
    if (!train) return false;
    auto* rail = train->GetComponent<engine::RailTrain>();
    if (!rail || !rail->onRails() || !rail->leadSegment()) return false;

    // The branch each junction is to send the train down, as the level's indicators show it.
    std::vector<std::pair<engine::TrackSegment*, bool>> wanted;  // first segment of a branch, taken?
    for (game::TurnManager* tm : engine::FindObjectsOfType<game::TurnManager>(true)) {
        auto* l = tm->LeftTrack ? tm->LeftTrack->GetComponent<engine::TrackSegment>() : nullptr;
        auto* r = tm->RightTrack ? tm->RightTrack->GetComponent<engine::TrackSegment>() : nullptr;
        if (l) wanted.push_back({l, tm->TargetisLeft});
        if (r) wanted.push_back({r, !tm->TargetisLeft});
    }
    route_.clear();
    engine::TrackSegment* seg = rail->leadSegment();
    for (int guard = 0; seg && guard < 4000; ++guard) {
        const float len = seg->length();
        for (float d = 0; d < len; d += kStep) route_.push_back(seg->PoseAt(d).position);
        engine::TrackSegment* next = nullptr;
        for (const auto& h : seg->next) {
            engine::TrackSegment* n = h.get();
            if (!n) continue;
            bool known = false, take = false;
            for (const auto& [s, t] : wanted)
                if (s == n) {
                    known = true;
                    take = t;
                }
            if (!known || take) {
                next = n;
                if (known) break;
            }
        }
        if (!next) route_.push_back(seg->PoseAt(len).position);
        seg = next;
    }
    if (route_.size() < 2) return false;
    frontIndex_ = 0;

    auto gather = [&](std::vector<Span>& out, GameObject* go) {
        Span s;
        if (go && spanOf(go, s)) out.push_back(s);
    };
    stops_.clear();
    signals_.clear();
    signs_.clear();
    horns_.clear();
    junctions_.clear();
    stationZones_.clear();
    popUps_.clear();
    for (game::ParkingSpot* spot : engine::FindObjectsOfType<game::ParkingSpot>())
        if (!spot->isWrongStation)
            for (game::ParkTriggers* t : spot->gameObject()->GetComponentsInChildren<game::ParkTriggers>())
                if (t->Type == 0) gather(stops_, t->gameObject());
    // A fuel stop is driven like a platform: in slowly, and on once its pop-up is answered.
    for (game::FuelTriggers* f : engine::FindObjectsOfType<game::FuelTriggers>()) gather(stops_, f->gameObject());
    for (game::Signal* sig : engine::FindObjectsOfType<game::Signal>()) {
        Span s;
        if (sig->FineTrigger && spanOf(sig->FineTrigger.get(), s)) {
            s.object = sig->gameObject();
            signals_.push_back(s);
        }
    }
    for (game::SpeedZone* z : engine::FindObjectsOfType<game::SpeedZone>()) {
        Span s;
        if (spanOf(z->gameObject(), s)) {
            s.limit = z->Limit;
            signs_.push_back(s);
        }
    }
    for (game::HornZoneMainTrigger* h : engine::FindObjectsOfType<game::HornZoneMainTrigger>()) gather(horns_, h->gameObject());
    for (game::TurnManager* tm : engine::FindObjectsOfType<game::TurnManager>()) {
        Span s;
        if (spanOf(tm->gameObject(), s)) {
            s.left = tm->TargetisLeft;
            junctions_.push_back(s);
        }
    }
    for (game::StationTrigger* st : engine::FindObjectsOfType<game::StationTrigger>()) gather(stationZones_, st->gameObject());
    for (auto* list : {&stops_, &signals_, &signs_, &horns_, &junctions_, &stationZones_})
        std::sort(list->begin(), list->end(), [](const Span& a, const Span& b) { return a.start < b.start; });

    // What the train pulls with and what holds it back, for the throttle it needs.
    driveForce_ = 0;
    dragMass_ = 0;
    for (game::MoveTrain* w : train->gameObject()->GetComponentsInChildren<game::MoveTrain>()) {
        dragMass_ += 0.8f;
        auto* round = w->GetComponent<engine::SphereCollider>();
        const float r = round ? std::max(round->radius, 0.05f) : 0.5f;
        if (w->CanDrive) driveForce_ += float(std::max(w->power, 1)) / r;
    }
    for (game::HelpPop* p : engine::FindObjectsOfType<game::HelpPop>(true)) popUps_.emplace_back(p->gameObject());
    for (game::ComboHelp* p : engine::FindObjectsOfType<game::ComboHelp>(true)) popUps_.emplace_back(p->gameObject());
    for (game::FuelTriggers* f : engine::FindObjectsOfType<game::FuelTriggers>(true))
        if (f->FuelPopUp) popUps_.emplace_back(f->FuelPopUp.get());
    learned_ = true;
    return true;
}

float Driver::along(const glm::vec3& world, int& hint, float& lateral) const {
    auto best = [&](int lo, int hi) {
        int at = lo;
        float d = std::numeric_limits<float>::infinity();
        for (int i = std::max(lo, 0); i < std::min(hi, int(route_.size())); ++i) {
            const glm::vec3 q = route_[size_t(i)];
            const float g = glm::length(glm::vec2(q.x - world.x, q.z - world.z));
            if (g < d) {
                d = g;
                at = i;
            }
        }
        return std::pair<int, float>(at, d);
    };
    auto [i, d] = hint >= 0 ? best(hint - 15, hint + 40) : best(0, int(route_.size()));
    if (d > 6 && hint >= 0) std::tie(i, d) = best(0, int(route_.size()));
    hint = i;
    // Between the nearest point and its neighbour, for a position finer than the spacing.
    float pos = float(i) * kStep;
    for (int j : {i - 1, i + 1}) {
        if (j < 0 || j >= int(route_.size())) continue;
        const glm::vec3 a = route_[size_t(std::min(i, j))], b = route_[size_t(std::max(i, j))];
        const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(world.x - a.x, world.z - a.z);
        const float t = glm::dot(ap, ab) / std::max(glm::dot(ab, ab), 1e-6f);
        if (t >= 0 && t <= 1) {
            pos = (float(std::min(i, j)) + t) * kStep;
            const glm::vec2 foot = glm::vec2(a.x, a.z) + ab * t;
            d = std::min(d, glm::length(glm::vec2(world.x, world.z) - foot));
            break;
        }
    }
    lateral = d;
    return pos;
}

bool Driver::spanOf(GameObject* go, Span& out) const {
    auto* box = go ? go->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return false;
    int hint = -1;
    float lateral = 0;
    const float d = along(go->transform()->TransformPoint(box->center), hint, lateral);
    if (lateral > kOnRoute) return false;
    const float half = 0.5f * box->size.z * go->transform()->lossyScale().z;
    out.start = d - half;
    out.end = d + half;
    out.object = go;
    return true;
}

float Driver::frontDistance(const glm::vec3& front) {
    float lateral = 0;
    return along(front, frontIndex_, lateral);
}

// ---- the finger -----------------------------------------------------------------------------

void Driver::press(glm::vec2 p, Use use, double now) {
    engine::Input::InjectPointer(0, true, p);
    finger_.down = true;
    finger_.use = use;
    finger_.at = finger_.origin = p;
    finger_.since = now;
}

void Driver::moveTo(glm::vec2 p) {
    if (!finger_.down || p == finger_.at) return;
    engine::Input::InjectPointerMove(p);
    finger_.at = p;
}

void Driver::lift() {
    if (!finger_.down) return;
    engine::Input::InjectPointer(0, false, finger_.at);
    finger_.down = false;
    finger_.use = Use::None;
}

void Driver::Release() { lift(); }

GameObject* Driver::named(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    const std::string key = std::to_string(root->GetInstanceID()) + "/" + name;
    auto it = names_.find(key);
    GameObject* go = it != names_.end() ? it->second.get() : nullptr;
    if (!go) {
        go = findBelow(root, name);
        names_[key] = go;
    }
    return go && go->activeInHierarchy() ? go : nullptr;
}

bool Driver::widgetPoint(GameObject* go, glm::vec2& out) const {
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    out = rt->screenRect().center();
    return out.x >= 0 && out.y >= 0 && out.x <= float(engine::Screen::width()) && out.y <= float(engine::Screen::height());
}

bool Driver::tapObject(GameObject* go, double now) {
    glm::vec2 p;
    if (!widgetPoint(go, p)) return false;
    press(p, Use::Tap, now);
    return true;
}

bool Driver::cabPoint(const std::string& control, glm::vec2& out) {
    GameObject* camObj = GameObject::FindWithTag("DriverCam");
    auto* cam = camObj ? camObj->GetComponent<engine::Camera>() : nullptr;
    game::TrainSelfControll* train = liveTrain();
    if (!cam || !cam->isActiveAndEnabled() || !train) return false;
    GameObject* go = named(train->gameObject(), control);
    auto* box = go ? go->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return false;
    const glm::vec3 s = cam->WorldToScreenPoint(go->transform()->TransformPoint(box->center));
    if (s.z <= 0) return false;
    out = glm::vec2(s);
    return true;
}

// ---- decisions ------------------------------------------------------------------------------

bool Driver::handlePopUps(double now) {
    game::EngineController* gm = liveController();
    GameObject* button = nullptr;
    GameObject* showing = nullptr;
    for (const auto& h : popUps_) {
        GameObject* p = h.get();
        if (!p || !p->activeInHierarchy()) continue;
        showing = p;
        if (auto* combo = p->GetComponent<game::ComboHelp>()) {
            for (const auto& page : combo->AllHelps)
                if (page && page->activeInHierarchy()) button = named(page.get(), "ShowNext");
        } else if (p->GetComponent<game::HelpPop>()) {
            button = named(p, "Close");
        } else {
            button = named(p, "OnContinueBtnClicked");
        }
        if (button) break;
    }
    if (!button && gm && gm->DoorButton && gm->DoorButton->activeInHierarchy()) {
        showing = button = gm->DoorButton.get();
    }
    if (!button) {
        seenId_ = 0;
        return false;
    }
    // A moment to read it, as a player takes.
    const std::uint64_t id = button->GetInstanceID() ^ (showing ? showing->GetInstanceID() << 1 : 0);
    if (id != seenId_) {
        seenId_ = id;
        seenAt_ = now;
    }
    if (finger_.down) {
        lift();  // a tap comes up; any other hold gives way to the pop-up
        return true;
    }
    if (now - seenAt_ < reaction_) return true;
    activity_ = "tap " + button->name;
    tapObject(button, now);
    seenAt_ = now + 0.2;  // a button that stays up is pressed again after a pause
    return true;
}

float Driver::targetSpeed(float front, float factor, bool& holdStill, bool& redAhead) {
    game::EngineController* gm = liveController();
    game::TrainSelfControll* train = liveTrain();
    holdStill = false;
    redAhead = false;
    float top = std::max(10.0f, train->MaxSpeed - 5.0f);
    float v = std::min(float(gm->curSpeedLimit) - margin_, top);
    auto within = [&](float limitDisplay, float metres) {
        const float u = std::max(limitDisplay, 0.0f) / factor;
        return factor * std::sqrt(u * u + 2 * kPlanDecel * std::max(metres, 0.0f));
    };
    for (Span& s : signs_) {
        if (s.start < front - 1) continue;
        if (s.start - front > 400) break;
        v = std::min(v, within(float(s.limit) - margin_, s.start - front));
    }
    for (Span& s : stops_) {
        GameObject* go = s.object.get();
        if (!go || !go->activeInHierarchy() || s.end < front) continue;
        if (front < s.start + kStopEntry) v = std::min(v, within(kStopSpeed, s.start + kStopEntry - front));
        else v = std::min(v, kStopSpeed - 1);
        break;
    }
    for (Span& s : signals_) {
        GameObject* go = s.object.get();
        auto* sig = go ? go->GetComponent<game::Signal>() : nullptr;
        if (!sig || s.start < front - 2) continue;
        if (sig->RedLight && sig->RedLight->activeInHierarchy()) {
            const float d = s.start - kSignalGap - front;
            if (d < 1.0f) holdStill = true;
            // Planned gentler than other slowings: a heavy train left coasting stops late.
            const float stop = factor * std::sqrt(2 * kSignalDecel * std::max(d, 0.0f));
            redAhead = stop < v;
            v = std::min(v, stop);
        }
        break;
    }
    return holdStill ? 0.0f : std::max(v, 0.0f);
}

float Driver::steadyThrottle(float speed) const {
    // Drive force a*F balances the wheels' drag 7 (2 - 1.8 a) per unit of their mass and speed.
    if (driveForce_ <= 0 || dragMass_ <= 0 || speed <= 0) return 0;
    const float k = dragMass_ * speed;
    return std::clamp(14.0f * k / (driveForce_ + 12.6f * k), 0.0f, 0.95f);
}

void Driver::throttleTo(float accel, bool cab, double now) {
    game::EngineController* gm = liveController();
    accel = std::clamp(accel, 0.0f, 1.0f);
    if (!cab) {
        engine::Slider* slider = gm->AccelSlider.get();
        if (!slider || !slider->isActiveAndEnabled() || !slider->handleRect) return;
        const float change = std::abs(accel - slider->value);
        if (change < 0.012f && !(accel == 0 && slider->value > 0)) return;
        // Small corrections wait a little, as a thumb resting on the slider would.
        if (now - lastThrottle_ < (change > 0.08f || accel == 0 ? 0.12 : 0.6)) return;
        engine::RectTransform* track = slider->handleRect->transform()->parent()
                                           ? slider->handleRect->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()
                                           : nullptr;
        if (!track) return;
        const engine::UIRect r = track->screenRect();
        press({r.center().x, r.y + accel * r.height}, Use::Tap, now);
        lastThrottle_ = now;
        activity_ = "throttle";
        return;
    }
    // The cab lever: pushed up or pulled back while held, as far as wanted.
    const float diff = accel - gm->Controls.throttle();
    if (finger_.down && finger_.use == Use::Lever) {
        // A grip that missed the lever (it moved, or was not there yet) is let go and tried again.
        game::TrainSelfControll* train = liveTrain();
        GameObject* leverObj = train ? named(train->gameObject(), "AccelLiver") : nullptr;
        auto* lever = leverObj ? leverObj->GetComponent<game::AccelLiver>() : nullptr;
        if (lever && !lever->dragging && now - finger_.since > 0.15) {
            if (finger_.at != finger_.origin) moveTo(finger_.origin);
            else lift();
            return;
        }
        const float h = float(engine::Screen::height());
        if (std::abs(diff) < 0.02f) {
            if (finger_.at != finger_.origin) moveTo(finger_.origin);
            else lift();
        } else {
            moveTo(finger_.origin + glm::vec2(0, (diff > 0 ? 1.0f : -1.0f) * kLeverTravel * h));
        }
        return;
    }
    if (std::abs(diff) < 0.04f || finger_.down) return;
    glm::vec2 p;
    if (!cabPoint("AccelLiver", p)) return;
    press(p, Use::Lever, now);
    activity_ = "lever";
}

void Driver::brake(bool cab, double now) {
    if (finger_.down && (finger_.use == Use::Brake || finger_.use == Use::CabBrake)) return;
    if (finger_.down) {
        lift();
        return;
    }
    game::EngineController* gm = liveController();
    if (cab) {
        glm::vec2 p;
        if (cabPoint("Break3D", p)) press(p, Use::CabBrake, now);
        activity_ = "cab brake";
        return;
    }
    GameObject* b = named(gm->UIControlles.get(), "HaltBreak");
    glm::vec2 p;
    if (b && widgetPoint(b, p)) press(p, Use::Brake, now);
    activity_ = "brake";
}

void Driver::drive(double now) {
    game::EngineController* gm = liveController();
    game::TrainSelfControll* train = liveTrain();
    GameObject* frontObj = named(train->gameObject(), "EngineCollider");
    if (!frontObj) return;
    const bool cab = gm->CurCamView == game::CamView::DriveView;
    const float factor = game::TrainSelfControll::SpeedFactor(engine::PlayerPrefs::GetInt("SelTrain", 1));
    const float v = train->CurSpeed;
    const float front = frontDistance(frontObj->transform()->position());

    // A finger that finished its tap comes up first.
    if (finger_.down && finger_.use == Use::Tap) {
        lift();
        return;
    }
    if (finger_.down && finger_.use == Use::Horn) {
        if (now - finger_.since >= kHornHold) lift();
        return;
    }

    // The horn, while the front is in a crossing's horn zone.
    for (Span& s : horns_) {
        GameObject* go = s.object.get();
        if (s.done || !go || !go->activeInHierarchy()) continue;
        if (front >= s.start + 3 && front <= s.end - 1) {
            GameObject* horn = named(gm->HUD.get(), "HornAction");
            glm::vec2 p;
            if (finger_.down) {
                lift();
                return;
            }
            if (horn && widgetPoint(horn, p)) {
                press(p, Use::Horn, now);
                s.done = true;
                activity_ = "horn";
                return;
            }
        }
    }

    // Points, set for the route while the front runs through the junction.
    for (Span& s : junctions_) {
        if (s.done) continue;
        if (front < s.start - 25) break;
        if (front > s.end + 1) {
            s.done = true;
            if (finger_.down && finger_.use == Use::Points) lift();
            continue;
        }
        if (cab) {
            if (finger_.down && finger_.use == Use::CabPoints) {
                moveTo(finger_.origin + glm::vec2((s.left ? -0.05f : 0.05f) * float(engine::Screen::width()), 0));
                if (gm->Controls.left() == s.left && gm->Controls.right() == !s.left) lift();
                return;
            }
            if (gm->Controls.left() == s.left && gm->Controls.right() == !s.left) break;
            if (finger_.down) {
                lift();
                return;
            }
            glm::vec2 p;
            if (cabPoint("TurnLiver", p)) press(p, Use::CabPoints, now);
            activity_ = "cab points";
            return;
        }
        // While the thumb holds the points the throttle stays where it is: a train left without
        // any (the view just changed from the cab) gets some first, or it stops short.
        engine::Slider* slider = gm->AccelSlider.get();
        const bool starved = slider && slider->value < 0.3f && v < 15.0f;
        if (finger_.down && finger_.use == Use::Points) {
            if (starved && v < 8.0f) lift();
            return;  // held to the side
        }
        if (finger_.down) {
            lift();
            return;
        }
        if (starved) {
            throttleTo(0.5f, false, now);
            return;
        }
        GameObject* ts = named(gm->UIControlles.get(), "TurnSlider");
        glm::vec2 p;
        if (ts && widgetPoint(ts, p)) {
            const engine::UIRect r = ts->GetComponent<engine::RectTransform>()->screenRect();
            press({p.x + (s.left ? -0.35f : 0.35f) * r.width, p.y}, Use::Points, now);
            activity_ = "points";
        }
        return;
    }
    if (finger_.down && finger_.use == Use::Points) lift();

    bool holdStill = false, redAhead = false;
    const float want = targetSpeed(front, factor, holdStill, redAhead);

    // Brake when well over the speed wanted, or to stand at a red signal.
    // Short of a red signal there is no room for the usual slack.
    const float slack = redAhead ? 2.0f : (cab ? 7.0f : 5.0f);
    const bool overSpeed = v > want + slack || (holdStill && v > 0.5f) || (want < 1.0f && v > 3.0f);
    if (finger_.down && (finger_.use == Use::Brake || finger_.use == Use::CabBrake)) {
        if (!overSpeed && v <= want + 1.0f) lift();
        return;
    }
    if (overSpeed) {
        brake(cab, now);
        return;
    }

    // Throttle: what holds the wanted speed steady, plus a share of the shortfall; a slow trim
    // learns what the balance leaves out (the wheels' spin drag).
    const float dt = engine::Time::deltaTime();
    const float error = want - v;
    // Only near the speed wanted: while far off, the shortfall says nothing about the balance.
    if (std::abs(error) < 4.0f) trim_ = std::clamp(trim_ + 0.004f * error * dt, -0.2f, 0.2f);
    const float steady = steadyThrottle(want / factor);
    float accel = want < 0.5f ? 0.0f : steady + trim_ + 0.015f * error;
    // The cab lever answers slowly, so there the driver asks for less than a full push.
    accel = std::clamp(accel, 0.0f, cab ? std::min(1.0f, steady + trim_ + 0.15f) : (error > 12 ? 1.0f : 0.95f));
    // On a red signal's stopping curve the train coasts once it is up to it.
    if (redAhead && v > want - 1.0f) accel = 0;

    // Leave the cab for an on-screen view once nothing forces it, the controls there are quicker.
    if (cab && !finger_.down && gm->CamButton && gm->CamButton->activeInHierarchy()) {
        bool nearStop = false;
        for (const Span& s : stationZones_)
            if (front > s.start - 40 && front < s.end + 200) nearStop = true;
        // Not on the way into points either: the change of view leaves the slider's throttle.
        for (const Span& s : junctions_)
            if (front > s.start - 150 && front < s.end + 2) nearStop = true;
        if (!nearStop) {
            activity_ = "camera";
            tapObject(gm->CamButton.get(), now);
            return;
        }
    }
    throttleTo(accel, cab, now);
}

void Driver::Tick() {
    // Each injection is seen by the game before the next one.
    if (engine::Input::HasPendingEvents()) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    if (scene.handle != sceneHandle_) {
        sceneHandle_ = scene.handle;
        learned_ = false;
        trim_ = 0;
        finger_ = {};
        names_.clear();
    }
    game::EngineController* gm = liveController();
    if (!gm) {
        lift();
        activity_ = "idle";
        return;
    }
    if (!learned_ && !learn()) {
        // Before the train runs there is still the opening boarding to answer.
        handlePopUps(now);
        return;
    }
    if (handlePopUps(now)) return;
    game::TrainSelfControll* train = liveTrain();
    const bool controllable = train && gm->State == game::Gamestate::Active && !gm->inAction &&
                              engine::Time::timeScale() > 0 && gm->HUD && gm->HUD->activeInHierarchy();
    if (!controllable) {
        if (finger_.down && finger_.use != Use::Tap) lift();
        else if (finger_.down) lift();
        activity_ = "waiting";
        return;
    }
    drive(now);
}

}  // namespace app::autopilot
