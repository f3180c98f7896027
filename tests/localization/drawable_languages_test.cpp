// A language is offered only when the installed fonts draw it: without a Devanagari face, Hindi
// leaves the drop-down and a device set to Hindi keeps the first language.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/font.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/dropdown.h"
#include "game/localization/language_handler.h"
#include "game/localization/select_language_handler.h"
#include "game/localization/text_reader.h"

namespace {

struct Fonts {
    const char* name;
    std::vector<std::string> roots;  // empty: the machine's fonts
    std::vector<std::string> offered;
    int indexAfterHindiDevice;  // -1: not stored
};

std::ostream& operator<<(std::ostream& os, const Fonts& f) { return os << f.name; }

class DrawableLanguages : public ::testing::TestWithParam<Fonts> {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::World::Get().Reset();
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Font::SetSearchRoots({});
        engine::PlayerPrefs::DeleteAll();
        engine::Debug::SetEchoToStderr(true);
    }
};

TEST_P(DrawableLanguages, OfferOnlyWhatTheFontsDraw) {
    const Fonts& f = GetParam();
    engine::Font::SetSearchRoots(f.roots);
    engine::GameObject::Create("TextReader")->AddComponent<game::Localization::TextReader>();
    engine::GameObject* box = engine::GameObject::Create("LanguageDropdown");
    auto* dd = box->AddComponent<engine::Dropdown>();
    box->SetActive(false);
    box->AddComponent<game::SelectLanguageHandler>()->dropDownListMultiLanguage = dd;
    box->SetActive(true);
    std::vector<std::string> offered;
    for (auto& o : dd->options) offered.push_back(o.text);
    EXPECT_EQ(offered, f.offered);

    auto* handler = engine::GameObject::Create("LanguageHandler")->AddComponent<game::LanguageHandler>();
    handler->SetLanguageIndex(std::string("Hindi"));
    if (f.indexAfterHindiDevice < 0) EXPECT_FALSE(engine::PlayerPrefs::HasKey("LanguageIndex"));
    else EXPECT_EQ(engine::PlayerPrefs::GetInt("LanguageIndex", -1), f.indexAfterHindiDevice);
}

const Fonts kFonts[] = {
    {"DevanagariInstalled", {}, {"ENGLISH", "HINDI", "SPANISH", "FRENCH"}, 1},
    {"LatinOnly", {"/usr/share/fonts/truetype/dejavu"}, {"ENGLISH", "SPANISH", "FRENCH"}, -1},
};

INSTANTIATE_TEST_SUITE_P(Fonts, DrawableLanguages, ::testing::ValuesIn(kFonts), [](const auto& info) { return info.param.name; });

}  // namespace
