#pragma once
// Keeps the chosen language (stored under "LanguageIndex") and pushes the right text or picture
// to every observer whenever the language changes or a scene has finished loading. On the first
// start the device's language is taken when the table has it.
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"

namespace game {

class Observer;

class LanguageHandler : public engine::MonoBehaviour {
    RR_COMPONENT(LanguageHandler, engine::MonoBehaviour)
public:
    static inline std::vector<engine::Handle<Observer>> observers;
    static inline bool isSceneLoading = true;
    static inline engine::Handle<LanguageHandler> _instance;

    // The handler of this scene, or the first one found.
    static LanguageHandler* Instance();

    // Reads and writes "LanguageIndex" (0 when absent).
    static int CurrentLanguageIndex();
    static void SetCurrentLanguageIndex(int index);

    // The text of the key in the current language; empty for a key the table lacks.
    static std::string GetCurrentLanguageText(const std::string& key);
    // Whether a table with at least one language has been read (without one, observers keep the
    // texts they were built with).
    static bool HasTable();
    // The current language's name ("ENGLISH"), or empty without a table.
    static std::string CurrentLanguageName();

    void SetLanguageIndex();
    void SetLanguageIndex(const std::string& language);
    void SetLanguageIndex(int indx);
    void UpdateLanguageText();
    void OnLanguageChanged();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int loadedId_ = 0, unloadedId_ = 0;
};

}  // namespace game
