#pragma once
// What the native plugin draws on a desktop, each on a top-most canvas: a toast (2 s, the short
// length; a new toast replaces the one showing), the loading indicator, a yes/no dialog and the
// exit web page.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"

namespace engine::sdk {

inline constexpr double kToastSeconds = 2.0;

// Counts down and removes its object; unscaled time, so toasts go while the game is paused.
class SdkTimedPanel final : public MonoBehaviour {
    RR_COMPONENT(SdkTimedPanel, MonoBehaviour)
public:
    double left = kToastSeconds;
    void Update() override;
};

void ShowToastPanel(const std::string& text);
void ShowLoadingPanel(const std::string& title, const std::string& message);
void DismissLoadingPanel();

// The buttons are "SdkDialogYes" and "SdkDialogNo"; `answer` gets "yes" or "no" once.
void ShowDialogPanel(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                     std::function<void(const std::string&)> answer);

struct WebChoice {
    std::string button;  // object name
    std::string label;
    std::string answer;  // what the page reports
};
// Replaces any page showing.
void ShowWebPanel(const std::string& link, const std::vector<WebChoice>& choices, std::function<void(const std::string&)> answer);
void HideWebPanel();

}  // namespace engine::sdk
