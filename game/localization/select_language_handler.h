#pragma once
// The language drop-down: its entries are the names of the languages the table has and the
// fonts can draw; choosing one makes it the current language.
#include "engine/core/mono_behaviour.h"
#include "engine/ui/dropdown.h"

namespace game {

class SelectLanguageHandler : public engine::MonoBehaviour {
    RR_COMPONENT(SelectLanguageHandler, engine::MonoBehaviour)
public:
    engine::Handle<engine::Dropdown> dropDownListMultiLanguage;

    void SelectLanguage();

    void Awake() override;
};

}  // namespace game
