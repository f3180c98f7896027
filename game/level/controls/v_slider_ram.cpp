#include "game/level/controls/v_slider_ram.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/components.h"
#include "engine/time/time.h"

namespace game {

RR_REGISTER(vSliderRam) {
    r.Field("SliderBG", &vSliderRam::SliderBG);
    r.Field("SliderThumb", &vSliderRam::SliderThumb);
    r.Field("BrakeBtn", &vSliderRam::BrakeBtn);
    r.Field("ZoomSliderTempBg", &vSliderRam::ZoomSliderTempBg);
    r.Field("OutPutValueText", &vSliderRam::OutPutValueText);
    r.Field("ThumbPos", &vSliderRam::ThumbPos);
    r.Field("BounderyRect", &vSliderRam::BounderyRect);
    r.Field("minY", &vSliderRam::minY);
    r.Field("maxY", &vSliderRam::maxY);
    r.Field("canMove", &vSliderRam::canMove);
    r.Field("min", &vSliderRam::min);
    r.Field("max", &vSliderRam::max);
    r.Field("output", &vSliderRam::output);
    r.Field("minLimit", &vSliderRam::minLimit);
    r.Field("maxLimit", &vSliderRam::maxLimit);
    r.Field("outputValue", &vSliderRam::outputValue);
    r.Field("touchid", &vSliderRam::touchid);
    r.Field("ZoomSlidebgClicking", &vSliderRam::ZoomSlidebgClicking);
    r.Field("CanBrakeSound", &vSliderRam::CanBrakeSound);
    r.Field("TrainSpeedValue", &vSliderRam::TrainSpeedValue);
    r.Field("isBraking", &vSliderRam::isBraking);
    r.Op("CanBrakeSound1", &vSliderRam::CanBrakeSound1);
}

namespace {

// Sizes on the 1280 × 800 reference screen, scaled with whole pixels.
struct RefSize {
    int w, h;
};
constexpr RefSize kBackground{102, 358};
constexpr RefSize kThumb{140, 88};
constexpr RefSize kBrakeButton{88, 88};
constexpr float kBrakeSoundEvery = 6;

glm::vec2 Scaled(RefSize s) {
    return {float(engine::Screen::width() * s.w / 1280), float(engine::Screen::height() * s.h / 800)};
}

// The picture's rectangle on the screen (pixels, y from the bottom); its canvas draws one
// canvas unit per pixel, so the world corners are screen pixels.
engine::UIRect ScreenRect(const engine::RectTransform* rt) {
    return rt ? rt->screenRect() : engine::UIRect{};
}

void Resize(engine::RectTransform* rt, glm::vec2 pixels) {
    if (!rt) return;
    const glm::vec3 scale = rt->transform()->lossyScale();
    rt->sizeDelta = {scale.x != 0 ? pixels.x / scale.x : pixels.x, scale.y != 0 ? pixels.y / scale.y : pixels.y};
    rt->Sync();
}

// Moves the picture so that its lower edge stands at `y` (pixels from the bottom).
void SetBottom(engine::RectTransform* rt, float y) {
    if (!rt) return;
    const engine::UIRect now = ScreenRect(rt);
    glm::vec3 p = rt->transform()->position();
    p.y += y - now.y;
    rt->transform()->SetPosition(p);
}

glm::vec4 AsVec(const engine::UIRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

void vSliderRam::Start() {
    CanBrakeSound = true;
    if (engine::GameObject* label = engine::GameObject::Find("SliderValue")) {
        if (auto* t = label->GetComponent<engine::Text>()) t->text.clear();
        if (auto* t = label->GetComponent<engine::TextMesh>()) t->text.clear();
    }
    Resize(SliderBG.get(), Scaled(kBackground));
    Resize(ZoomSliderTempBg.get(), Scaled(kBackground));
    Resize(SliderThumb.get(), Scaled(kThumb));
    Resize(BrakeBtn.get(), Scaled(kBrakeButton));
    const float h = float(std::max(1, engine::Screen::height()));
    const engine::UIRect bg = ScreenRect(SliderBG.get());
    minY = bg.y / h;
    maxY = (bg.y + bg.height) / h - Scaled(kThumb).y / h;
    thumbY_ = minY;
    valueTextY_ = minY + 0.046f;
    BounderyRect = AsVec(ScreenRect(ZoomSliderTempBg.get()));
    ThumbPos = AsVec(ScreenRect(SliderThumb.get()));
    outputValue = minLimit;
}

void vSliderRam::Update() {
    TrainSpeedValue = int(std::lround(outputValue));
    const float h = float(std::max(1, engine::Screen::height()));
    const engine::UIRect brake = ScreenRect(BrakeBtn.get());
    const glm::vec2 pointer = engine::Input::mousePosition();

    if (engine::Input::GetMouseButtonDown(0) && brake.Contains(pointer) && CanBrakeSound) {
        if (auto clip = engine::AudioClip::Find("BRAKE")) {
            const engine::Camera* cam = engine::Camera::main();
            engine::AudioSource::PlayClipAtPoint(clip, cam ? cam->transform()->position() : glm::vec3(0.0f));
        }
        CanBrakeSound = false;
        Invoke("CanBrakeSound1", kBrakeSoundEvery);
    }
    if (engine::Input::GetMouseButton(0) && brake.Contains(pointer)) {
        const float f = std::clamp(engine::Time::deltaTime() * 5.0f, 0.0f, 1.0f);
        thumbY_ += (minY - thumbY_) * f;
        isBraking = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        canMove = false;
        isBraking = false;
    }

    const engine::UIRect thumb = ScreenRect(SliderThumb.get());
    const engine::UIRect area = ScreenRect(ZoomSliderTempBg.get());
    bool followedLive = false;
    float followedY = 0;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (thumb.Contains(t.position)) {
            touchid = t.fingerId;
            canMove = true;
        }
        if (area.Contains(t.position)) touchid = t.fingerId;
        if (t.fingerId == touchid) {
            followedY = t.position.y;
            followedLive = t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
        }
    }
    if (!followedLive) canMove = false;
    if (canMove) {
        thumbY_ = std::clamp(followedY / h, minY, maxY);
        valueTextY_ = std::clamp(thumbY_ + 0.046f, minY + 0.042f, maxY + 0.042f);
    }

    SetBottom(SliderThumb.get(), thumbY_ * h);
    if (OutPutValueText) SetBottom(OutPutValueText->GetComponent<engine::RectTransform>(), valueTextY_ * h);
    ThumbPos = AsVec(ScreenRect(SliderThumb.get()));
    const float travel = maxY - minY;
    outputValue = minLimit + (travel != 0 ? (thumbY_ - minY) / travel : 0.0f) * (maxLimit - minLimit);
    if (OutPutValueText) OutPutValueText->text = std::to_string(TrainSpeedValue);
}

void vSliderRam::CanBrakeSound1() { CanBrakeSound = true; }

}  // namespace game
