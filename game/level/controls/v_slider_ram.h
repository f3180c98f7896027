#pragma once
// The older throttle slider made of screen pictures; the driving logic reads none of its output.
#include <glm/glm.hpp>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class vSliderRam : public engine::MonoBehaviour {
    RR_COMPONENT(vSliderRam, engine::MonoBehaviour)
public:
    // The screen pictures, as rectangles on a canvas drawn one canvas unit per screen pixel.
    engine::Handle<engine::RectTransform> SliderBG;
    engine::Handle<engine::RectTransform> SliderThumb;
    engine::Handle<engine::RectTransform> BrakeBtn;
    engine::Handle<engine::RectTransform> ZoomSliderTempBg;
    engine::Handle<engine::Text> OutPutValueText;
    // Screen pixels, y from the bottom: x, y of the lower left corner, width, height.
    glm::vec4 ThumbPos{0.0f};
    glm::vec4 BounderyRect{0.0f};
    float minY = 0;  // screen heights
    float maxY = 0;
    bool canMove = false;
    float min = 0;
    float max = 0;
    float output = 0;
    float minLimit = 0;
    float maxLimit = 0;
    float outputValue = 0;
    int touchid = -1;
    bool ZoomSlidebgClicking = false;
    bool CanBrakeSound = true;
    // This slider's own output and brake press; the train reads neither.
    int TrainSpeedValue = 0;
    bool isBraking = false;

    void Start() override;
    void Update() override;
    void CanBrakeSound1();

private:
    float thumbY_ = 0;  // thumb height, screen heights
    float valueTextY_ = 0;
};

}  // namespace game
