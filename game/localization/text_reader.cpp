#include "game/localization/text_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "contract/local_text.h"
#include "game/localization/language_handler.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/render/font.h"

namespace game::Localization {

RR_REGISTER(TextReader) {
    r.Field("resourceFileName", &TextReader::resourceFileName);
    r.Computed("languages", [](const TextReader& t) {
        std::vector<std::string> names;
        for (const Language& l : t.allLanguages) names.push_back(l.name);
        return names;
    });
    r.Computed("numberOfLanguages", [](const TextReader&) { return TextReader::numberOfLanguages; });
}

std::string TextResourcePath(const std::string& name) { return engine::ContentFolder() + "/text/" + name + ".txt"; }

void TextReader::Awake() {
    if (Instance.get() && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    read();
    // The framework's own messages come from this table too, in the chosen language.
    contract::InstallTextLookup([](const std::string& key) { return LanguageHandler::GetCurrentLanguageText(key); });
}

void TextReader::read() {
    multiLanguageTextAsset = TextResourcePath(resourceFileName);
    std::ifstream in(multiLanguageTextAsset, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("TextReader: no language table at " + multiLanguageTextAsset);
        allLanguages.clear();
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        allLanguages = ParseLanguageTable(text.str());
        // An empty or header-only table (a damaged file, a folder) leaves every text as it was
        // laid out in the scene.
        const bool noTexts = std::all_of(allLanguages.begin(), allLanguages.end(),
                                         [](const Language& l) { return l.keyValuePair.empty(); });
        if (noTexts)
            engine::Debug::LogError("TextReader: the language table " + multiLanguageTextAsset + " holds " +
                                    (allLanguages.empty() ? "no language" : "no texts") +
                                    "; texts keep the words they were laid out with");
    }
    numberOfLanguages = int(allLanguages.size());
    drawable_.assign(allLanguages.size(), -1);
}

namespace {
// Shaping draws a character of a shared block (punctuation such as the danda) with the face of
// the text around it, so any loaded face with the glyph will do.
bool hasGlyph(char32_t cp) {
    const int own = engine::Font::FaceFor(cp);
    if (own >= 0 && engine::Font::NominalGlyph(own, cp) != 0) return true;
    for (int face = 0; !engine::Font::FaceName(face).empty(); ++face)
        if (engine::Font::NominalGlyph(face, cp) != 0) return true;
    return false;
}
}  // namespace

bool TextReader::CanDraw(size_t languageIndex) {
    if (languageIndex >= allLanguages.size()) return false;
    // Without any font nothing is drawn at all; that is not the language's fault.
    if (!engine::Font::Available()) return true;
    if (drawable_.size() != allLanguages.size()) drawable_.assign(allLanguages.size(), -1);
    int& known = drawable_[languageIndex];
    if (known < 0) {
        known = 1;
        for (const auto& [key, value] : allLanguages[languageIndex].keyValuePair) {
            for (char32_t cp : engine::DecodeUtf8(value)) {
                if (cp < 0x20 || cp == 0x7F || cp == 0x200C || cp == 0x200D) continue;
                if (!hasGlyph(cp)) {
                    known = 0;
                    break;
                }
            }
            if (known == 0) break;
        }
    }
    return known == 1;
}

}  // namespace game::Localization
