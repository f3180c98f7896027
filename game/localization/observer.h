#pragma once
// Something on screen that follows the language: it joins the language handler's list while it
// is enabled and shows the text of its key whenever the language changes.
#include <string>

#include "engine/core/mono_behaviour.h"

namespace game {

class Observer : public engine::MonoBehaviour {
    RR_COMPONENT(Observer, engine::MonoBehaviour)
public:
    std::string key;

    // Shows the current language's text of `key` (nothing happens without a table).
    void Apply();
    virtual void OnLanguageChanged(const std::string& value);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
