#include "game/localization/language_handler.h"

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "game/localization/observer.h"
#include "game/localization/text_reader.h"
#include "game/progression/progress_keys.h"

namespace game {

RR_REGISTER(LanguageHandler) {
    r.Computed("CurrentLanguageIndex", [](const LanguageHandler&) { return LanguageHandler::CurrentLanguageIndex(); });
    r.Computed("CurrentLanguage", [](const LanguageHandler&) { return LanguageHandler::CurrentLanguageName(); });
    r.Computed("isSceneLoading", [](const LanguageHandler&) { return LanguageHandler::isSceneLoading; });
    r.Computed("observers", [](const LanguageHandler&) {
        int n = 0;
        for (const auto& o : LanguageHandler::observers) n += o.get() ? 1 : 0;
        return n;
    });
    r.Op("SetLanguageIndex", static_cast<void (LanguageHandler::*)(const std::string&)>(&LanguageHandler::SetLanguageIndex));
    r.Op("SetLanguageIndexNumber", static_cast<void (LanguageHandler::*)(int)>(&LanguageHandler::SetLanguageIndex));
    r.Op("UpdateLanguageText", &LanguageHandler::UpdateLanguageText);
    r.Op("OnLanguageChanged", static_cast<void (LanguageHandler::*)()>(&LanguageHandler::OnLanguageChanged));
}

namespace {
using Localization::TextReader;

const Localization::Language* currentLanguage() {
    TextReader* reader = TextReader::Instance.get();
    if (!reader || reader->allLanguages.empty()) return nullptr;
    const int index = LanguageHandler::CurrentLanguageIndex();
    // A stored index the table does not have reads as the first language.
    const size_t i = index >= 0 && size_t(index) < reader->allLanguages.size() ? size_t(index) : 0;
    return &reader->allLanguages[i];
}
}  // namespace

LanguageHandler* LanguageHandler::Instance() {
    if (LanguageHandler* h = _instance.get()) return h;
    return engine::FindObjectOfType<LanguageHandler>();
}

int LanguageHandler::CurrentLanguageIndex() { return engine::PlayerPrefs::GetInt(keys::LanguageIndex, 0); }
void LanguageHandler::SetCurrentLanguageIndex(int index) { engine::PlayerPrefs::SetInt(keys::LanguageIndex, index); }

std::string LanguageHandler::GetCurrentLanguageText(const std::string& key) {
    const Localization::Language* l = currentLanguage();
    return l ? l->ValueOfKey(key) : std::string();
}

bool LanguageHandler::HasTable() { return currentLanguage() != nullptr; }

std::string LanguageHandler::CurrentLanguageName() {
    const Localization::Language* l = currentLanguage();
    return l ? l->name : std::string();
}

void LanguageHandler::Awake() { _instance = this; }

void LanguageHandler::Start() { SetLanguageIndex(); }

void LanguageHandler::OnEnable() {
    loadedId_ = engine::SceneManager::sceneLoaded.Add([this](engine::Scene, engine::LoadSceneMode) {
        UpdateLanguageText();
        isSceneLoading = false;
    });
    unloadedId_ = engine::SceneManager::sceneUnloaded.Add([](engine::Scene) { isSceneLoading = true; });
}

void LanguageHandler::OnDisable() {
    engine::SceneManager::sceneLoaded.Remove(loadedId_);
    engine::SceneManager::sceneUnloaded.Remove(unloadedId_);
}

void LanguageHandler::SetLanguageIndex() {
    if (engine::PlayerPrefs::HasKey(keys::LanguageIndex)) {
        UpdateLanguageText();
        return;
    }
    SetLanguageIndex(engine::Application::systemLanguage());
}

void LanguageHandler::SetLanguageIndex(const std::string& language) {
    const std::string wanted = Localization::LanguageNameOf(language);
    if (TextReader* reader = TextReader::Instance.get()) {
        for (size_t i = 0; i < reader->allLanguages.size(); ++i) {
            if (reader->allLanguages[i].name != wanted) continue;
            // A language the fonts cannot draw is treated as one the table lacks.
            if (reader->CanDraw(i)) SetCurrentLanguageIndex(int(i));
            break;
        }
    }
    UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex(int indx) {
    SetCurrentLanguageIndex(indx);
    UpdateLanguageText();
}

void LanguageHandler::UpdateLanguageText() {
    // Copies: an observer's change may enable or disable others.
    const std::vector<engine::Handle<Observer>> current = observers;
    for (const engine::Handle<Observer>& h : current)
        if (Observer* o = h.get()) o->Apply();
    std::erase_if(observers, [](const engine::Handle<Observer>& h) { return !h.get(); });
}

void LanguageHandler::OnLanguageChanged() { UpdateLanguageText(); }

}  // namespace game
