#pragma once
// A choice among captioned options. A click opens the list of options on top of every canvas,
// with a screen-wide blocker beneath it; choosing an entry sets the value and closes the list,
// and a click anywhere else only closes it. onValueChanged fires once per change of value.
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

using DropdownEvent = UIEvent<int>;

struct OptionData {
    std::string text;
};

// A plain text, or {"text": ...}; defined in dropdown.cpp.
template <>
struct FieldTraits<OptionData> {
    static const FieldCodec& Codec();
};

class Dropdown : public Selectable, public IPointerClickHandler {
    RR_COMPONENT(Dropdown, Selectable)
public:
    Dropdown() = default;
    // A copy has its own list, closed.
    Dropdown(const Dropdown& o)
        : Selectable(o),
          options(o.options),
          value(o.value),
          captionText(o.captionText),
          onValueChanged(o.onValueChanged),
          itemHeight(o.itemHeight),
          itemFontSize(o.itemFontSize),
          listColor(o.listColor),
          itemColor(o.itemColor),
          selectedItemColor(o.selectedItemColor),
          itemTextColor(o.itemTextColor) {}

    std::vector<OptionData> options;
    int value = 0;
    Handle<Text> captionText;
    DropdownEvent onValueChanged;

    // How the list looks; 0 sizes follow the drop-down's height and its caption's font size.
    float itemHeight = 0.0f;
    int itemFontSize = 0;
    glm::vec4 listColor{1.0f};
    glm::vec4 itemColor{1.0f};
    glm::vec4 selectedItemColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};

    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& captions);
    void ClearOptions();
    // Index of the first option with this caption, or -1.
    int IndexOfCaption(const std::string& caption) const;

    void Show();
    void Hide();
    bool IsExpanded() const { return bool(list_); }
    // The open list (null when closed); entries are its descendants named "Item i: caption".
    GameObject* listObject() const { return list_.get(); }
    // What choosing entry `index` of the open list does.
    void ChooseItem(int index);

    void OnPointerClick(const PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
};

// An entry of an open list.
class DropdownItem final : public MonoBehaviour, public IPointerClickHandler {
    RR_COMPONENT(DropdownItem, MonoBehaviour)
public:
    Handle<Dropdown> owner;
    int index = 0;
    void OnPointerClick(const PointerEventData& e) override;
};

// The screen-wide catcher under an open list: a click on it closes the list.
class DropdownBlocker final : public MonoBehaviour, public IPointerClickHandler {
    RR_COMPONENT(DropdownBlocker, MonoBehaviour)
public:
    Handle<Dropdown> owner;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
