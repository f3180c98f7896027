#pragma once
// Reads the language table once per run and keeps it for every scene. It survives scene loads;
// a reader found in a later scene removes its own object.
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "game/localization/language.h"

namespace game::Localization {

class TextReader : public engine::MonoBehaviour {
    RR_COMPONENT(TextReader, engine::MonoBehaviour)
public:
    static inline engine::Handle<TextReader> Instance;
    static inline int numberOfLanguages = 0;

    // A packaged text: content/text/<name>.txt.
    std::string resourceFileName = "MultiLanguageData";
    std::string multiLanguageTextAsset;  // where the table was read from
    std::vector<Language> allLanguages;

    // Whether every character of the language's texts has a glyph in the installed fonts; a
    // language that would draw as boxes is not offered.
    bool CanDraw(size_t languageIndex);

    void Awake() override;

private:
    void read();
    std::vector<int> drawable_;  // -1 unknown, 0 no, 1 yes
};

// The path of a packaged text resource.
std::string TextResourcePath(const std::string& name);

}  // namespace game::Localization
