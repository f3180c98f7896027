#include "engine/ui/dropdown.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine {

const FieldCodec& FieldTraits<OptionData>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) { out = static_cast<const OptionData*>(value)->text; },
        [](void* value, const nlohmann::json& j) {
            auto& o = *static_cast<OptionData*>(value);
            if (j.is_string()) o.text = j.get<std::string>();
            else if (j.is_object() && j.contains("text") && j["text"].is_string()) o.text = j["text"].get<std::string>();
            else return false;
            return true;
        }};
    return codec;
}

RR_REGISTER(Dropdown) {
    r.Field("options", &Dropdown::options);
    r.Field("value", &Dropdown::value);
    r.Field("captionText", &Dropdown::captionText);
    r.Field("onValueChanged", &Dropdown::onValueChanged);
    r.Field("itemHeight", &Dropdown::itemHeight);
    r.Field("itemFontSize", &Dropdown::itemFontSize);
    r.Field("listColor", &Dropdown::listColor);
    r.Field("itemColor", &Dropdown::itemColor);
    r.Field("selectedItemColor", &Dropdown::selectedItemColor);
    r.Field("itemTextColor", &Dropdown::itemTextColor);
    r.Op("SetValue", &Dropdown::SetValue);
    r.Op("Show", &Dropdown::Show);
    r.Op("Hide", &Dropdown::Hide);
}

RR_REGISTER(DropdownItem) { r.Field("index", &DropdownItem::index); }
RR_REGISTER(DropdownBlocker) {}

namespace {
// Above every canvas a scene is likely to use, as a drop-down list must be.
constexpr int kListSortingOrder = 30000;
}  // namespace

void Dropdown::SetValue(int index) {
    int i = options.empty() ? 0 : std::clamp(index, 0, int(options.size()) - 1);
    bool changed = i != value;
    value = i;
    RefreshShownValue();
    if (changed) onValueChanged.Invoke(i);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = options.empty() ? 0 : std::clamp(index, 0, int(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->text = value >= 0 && value < int(options.size()) ? options[size_t(value)].text : std::string();
}

void Dropdown::AddOptions(const std::vector<std::string>& captions) {
    for (const std::string& c : captions) options.push_back({c});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

int Dropdown::IndexOfCaption(const std::string& caption) const {
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].text == caption) return int(i);
    return -1;
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
    RectTransform* own = GetComponent<RectTransform>();
    Canvas* root = own ? own->canvas() : nullptr;
    if (!root) return;
    UIRect area = own->screenRect();
    float s = root->scale();
    int order = std::max(kListSortingOrder, root->sortingOrder + 2);
    bool persistent = gameObject()->sceneHandle() == World::kPersistentScene;

    auto makeCanvas = [&](const char* name, int sorting) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = sorting;
        c->scaleWithScreenSize = root->scaleWithScreenSize;
        c->referenceResolution = root->referenceResolution;
        c->matchWidthOrHeight = root->matchWidthOrHeight;
        c->scaleFactor = root->scaleFactor;
        if (persistent) DontDestroyOnLoad(go);
        return go;
    };

    GameObject* blocker = makeCanvas("Blocker", order - 1);
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    GameObject* list = makeCanvas("Dropdown List", order);
    GameObject* content = GameObject::Create("Content", list->transform());
    auto* crt = content->AddComponent<RectTransform>();
    float itemH = itemHeight > 0 ? itemHeight : area.height / s;
    float height = itemH * float(options.size());
    crt->anchorMin = crt->anchorMax = {0, 0};
    crt->sizeDelta = {area.width / s, height};
    // Below the drop-down when it fits there, else above it.
    float screenTop = list->GetComponent<Canvas>()->size().y;
    if (area.y / s - height >= 0 || (area.y + area.height) / s + height > screenTop) {
        crt->pivot = {0, 1};
        crt->anchoredPosition = {area.x / s, area.y / s};
    } else {
        crt->pivot = {0, 0};
        crt->anchoredPosition = {area.x / s, (area.y + area.height) / s};
    }
    content->AddComponent<Image>()->color = listColor;

    Text* caption = captionText.get();
    int fontSize = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 14;
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, content->transform());
        auto* irt = item->AddComponent<RectTransform>();
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->anchoredPosition = {0, -float(i) * itemH};
        irt->sizeDelta = {0, itemH};
        item->AddComponent<Image>()->color = int(i) == value ? selectedItemColor : itemColor;
        auto* di = item->AddComponent<DropdownItem>();
        di->owner = this;
        di->index = int(i);

        GameObject* label = GameObject::Create("Item Label", item->transform());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->Stretch();
        lrt->sizeDelta = {-20, 0};
        Text* t = label->AddComponent<Text>();
        t->text = options[i].text;
        t->fontSize = fontSize;
        t->color = itemTextColor;
        t->alignment = TextAnchor::MiddleLeft;
        t->raycastTarget = false;
    }
    list_ = list;
    blocker_ = blocker;
}

void Dropdown::Hide() {
    // Gone from the pointer and the screen now; freed at the end of the frame.
    for (Handle<GameObject>* h : {&list_, &blocker_}) {
        if (GameObject* go = h->get(); go && !go->IsPendingDestroy()) {
            go->SetActive(false);
            Destroy(go);
        }
        *h = nullptr;
    }
}

void Dropdown::ChooseItem(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(const PointerEventData& e) {
    if (e.button == 0 && IsInteractable()) Show();
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void DropdownItem::OnPointerClick(const PointerEventData& e) {
    if (Dropdown* d = owner.get(); d && e.button == 0) d->ChooseItem(index);
}

void DropdownBlocker::OnPointerClick(const PointerEventData& e) {
    if (Dropdown* d = owner.get(); d && e.button == 0) d->Hide();
}

}  // namespace engine
