#include "game/cameras/mouseorbit_improved.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/cameras/camera_math.h"
#include "game/cameras/orbit_camera.h"
#include "game/level/controller/engine_controller.h"

namespace game {

RR_REGISTER(MouseorbitImproved) {
    r.Field("target", &MouseorbitImproved::target);
    r.Field("distance", &MouseorbitImproved::distance);
    r.Field("xSpeed", &MouseorbitImproved::xSpeed);
    r.Field("ySpeed", &MouseorbitImproved::ySpeed);
    r.Field("yMinLimit", &MouseorbitImproved::yMinLimit);
    r.Field("yMaxLimit", &MouseorbitImproved::yMaxLimit);
    r.Field("distanceMin", &MouseorbitImproved::distanceMin);
    r.Field("distanceMax", &MouseorbitImproved::distanceMax);
    r.Field("x", &MouseorbitImproved::x);
    r.Field("y", &MouseorbitImproved::y);
    r.Field("IniialValue", &MouseorbitImproved::IniialValue);
    r.Field("DiffValue", &MouseorbitImproved::DiffValue);
    r.Field("Scroller", &MouseorbitImproved::Scroller);
    r.Field("rigidbody", &MouseorbitImproved::rigidbody);
    r.Field("tempLook", &MouseorbitImproved::tempLook);
    r.Field("temp", &MouseorbitImproved::temp);
    r.Field("CanMove", &MouseorbitImproved::CanMove);
    r.Field("AccelBg", &MouseorbitImproved::AccelBg);
    r.Field("LeftRightBg", &MouseorbitImproved::LeftRightBg);
    r.Field("CanMove1", &MouseorbitImproved::CanMove1);
    r.Field("PauseBtn", &MouseorbitImproved::PauseBtn);
    r.Field("LightBtn", &MouseorbitImproved::LightBtn);
    r.Field("BellBtn", &MouseorbitImproved::BellBtn);
    r.Field("HornBtn", &MouseorbitImproved::HornBtn);
}

void MouseorbitImproved::Start() {
    const glm::vec3 angles = transform()->eulerAngles();
    x = angles.y;
    y = angles.x;
    CanMove = true;
    rigidbody = GetComponent<engine::Rigidbody>();
    if (rigidbody) rigidbody->constraints = rigidbody->constraints | engine::RigidbodyConstraints::FreezeRotation;
}

void MouseorbitImproved::LateUpdate() {
    using camera_math::Lerp;
    const bool overUI = EngineController::mouseOverUI;
    if (engine::Input::GetMouseButtonDown(0)) {
        if (CanMove && !overUI) {
            IniialValue = OrbitCamera::ConvertToViewport(glm::vec3(engine::Input::mousePosition(), 0.0f));
            DiffValue = glm::vec3(0.0f);
            Scroller = true;
            engine::Debug::LogDebug(overUI ? "True" : "False");
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        Scroller = false;
    } else if (Scroller) {
        const glm::vec3 p = OrbitCamera::ConvertToViewport(glm::vec3(engine::Input::mousePosition(), 0.0f));
        DiffValue = Lerp(DiffValue, p - IniialValue, 3.0f * engine::Time::deltaTime());
        IniialValue = p;
    }

    if (!target) return;
    x += DiffValue.x * xSpeed * distance * 0.02f;
    if (Scroller) {
        y += DiffValue.y * ySpeed * distance * 0.02f;
    } else {
        DiffValue.x = Lerp(DiffValue.x, 0.0f, 0.06f);
        DiffValue.y = Lerp(DiffValue.y, 0.0f, 0.06f);
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const glm::quat r = engine::QuaternionEuler({y, x, 0.0f});
    transform()->SetPosition(target->position() + r * (target->forward() * distance));
    transform()->LookAt(target->position());
}

float MouseorbitImproved::ClampAngle(float angle, float min, float max) { return OrbitCamera::ClampAngle(angle, min, max); }

}  // namespace game
