// The report's "layout" section: every text that does not fit (leaves its box or runs into a
// widget beside it) on the screens open during the run, checked after every step, each fault
// once per screen, language and size. The "screen" step resizes the screen ({"screen": [w, h]});
// "layout_sweep" checks the open screen in every language at every size:
//   {"layout_sweep": {"languages": [0, 3],                 default: every language of the table
//                     "sizes": [[1280, 800], [1024, 768]], default: 1280×800, 2400×1080, 1024×768
//                     "show": ["HelpA", "HelpB"],          also each of these objects shown alone
//                     "keys": {"object": "infotext", "keys": ["LoadingTip1", ...]}}}
//                                                          also that text showing each key's text
#include <set>
#include <tuple>

#include "app/scenario/registry.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/layout_check.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"

namespace app::scenario {

namespace {

// What the layout checks have found since the log was last emptied. `seen` holds the identity of
// every entry in `faults`, so the two must be filled and cleared together.
struct LayoutLog {
    nlohmann::json faults = nlohmann::json::array();
    std::set<std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>> seen;
};
// One log for the whole process, built on first use; the checks fill it and the "layout" section
// empties it.
LayoutLog& L() {
    static LayoutLog l;
    return l;
}

// Falls back on the index, so that languages without a name still get separate entries in the log.
std::string languageName() {
    std::string name = game::LanguageHandler::CurrentLanguageName();
    return name.empty() ? std::to_string(game::LanguageHandler::CurrentLanguageIndex()) : name;
}

}  // namespace

// Checks the screen as it stands and logs what is new. The same object counts again when the
// scene, language, size, shown text or kind of problem differs. The rectangles are not part of
// that identity, so a text drifting across the screen with one problem is listed once, with the
// rectangles of its first sighting.
void CheckLayoutNow() {
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    const std::string language = languageName();
    const std::string size = std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height());
    for (const engine::LayoutFault& f : engine::LayoutCheck::Run()) {
        auto key = std::make_tuple(f.object, scene, language, size, f.text, f.problem);
        if (!L().seen.insert(key).second) continue;
        L().faults.push_back({{"object", f.object},
                              {"scene", scene},
                              {"language", language},
                              {"size", size},
                              {"text", f.text},
                              {"problem", f.problem},
                              {"box", {f.box.x, f.box.y, f.box.width, f.box.height}},
                              {"extent", {f.extent.x, f.extent.y, f.extent.width, f.extent.height}}});
    }
}

namespace {

// Goes through all the world's objects, so inactive ones are found too, which "show" needs in
// order to switch them on. The first match is kept until an active one turns up: with an inactive
// and an active "HelpA", the active one is returned whatever their order. Objects about to be
// destroyed are skipped.
engine::GameObject* findNamed(const std::string& name) {
    engine::GameObject* out = nullptr;
    for (auto& go : engine::World::Get().objects())
        if (go->name == name && !go->IsPendingDestroy() && (!out || go->activeInHierarchy())) out = go.get();
    return out;
}

// Checks every mix of language, size and variant: two languages, the three default sizes and two
// "show" names make 2 × 3 × 3 = 18 checks, the third variant being the untouched screen. Object
// names are looked up before anything is changed, so an unknown one fails with the screen as it
// was. No frames run in between.
bool sweep(const nlohmann::json& v, std::string& why) {
    if (!v.is_object()) {
        why = "\"layout_sweep\" takes an object";
        return false;
    }
    std::vector<int> languages;
    if (v.contains("languages")) {
        for (const auto& l : v["languages"]) languages.push_back(l.get<int>());
    } else {
        for (int i = 0; i < game::Localization::TextReader::numberOfLanguages; ++i) languages.push_back(i);
        // An empty language table still gets one pass, under index 0.
        if (languages.empty()) languages.push_back(0);
    }
    std::vector<std::pair<int, int>> sizes = {{1280, 800}, {2400, 1080}, {1024, 768}};
    if (v.contains("sizes")) {
        sizes.clear();
        for (const auto& s : v["sizes"]) sizes.emplace_back(s.at(0).get<int>(), s.at(1).get<int>());
    }
    // Each variant puts the screen in one state and takes it out again.
    struct Variant {
        std::function<void()> in, out;
    };
    // The first variant does nothing, so the screen is also checked as it stands.
    std::vector<Variant> variants = {{[] {}, [] {}}};
    for (const auto& n : v.value("show", nlohmann::json::array())) {
        engine::GameObject* go = findNamed(n.get<std::string>());
        if (!go) {
            why = "no object named " + n.get<std::string>();
            return false;
        }
        engine::Handle<engine::GameObject> h(go);
        // Remembers the object's own switch, not whether its parents show it, because that switch
        // is what SetActive puts back.
        bool was = go->activeSelf();
        variants.push_back({[h] { if (h.get()) h->SetActive(true); }, [h, was] { if (h.get()) h->SetActive(was); }});
    }
    if (v.contains("keys")) {
        const auto& k = v["keys"];
        engine::GameObject* go = findNamed(k.value("object", std::string()));
        engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
        if (!t) {
            why = "no text named " + k.value("object", std::string());
            return false;
        }
        engine::Handle<engine::Text> h(t);
        for (const auto& key : k.value("keys", nlohmann::json::array())) {
            std::string name = key.get<std::string>();
            std::string before = t->text;
            // The key is looked up when the variant is applied, not here, so each pass shows the
            // text of the language set at that time.
            variants.push_back({[h, name] { if (h.get()) h->text = game::LanguageHandler::GetCurrentLanguageText(name); },
                                [h, before] { if (h.get()) h->text = before; }});
        }
    }
    // Saved before the loops so that size and language can be put back at the end; later steps
    // then go on with the screen they had.
    const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
    const int lang0 = game::LanguageHandler::CurrentLanguageIndex();
    game::LanguageHandler* handler = game::LanguageHandler::Instance();
    for (int lang : languages) {
        // Without a handler the language cannot be switched, and each pass checks the current one.
        if (handler) handler->SetLanguageIndex(lang);
        for (auto [w, h] : sizes) {
            engine::Screen::SetSize(w, h);
            for (const Variant& var : variants) {
                var.in();
                CheckLayoutNow();
                // Must come before the next variant goes in, so that no two are applied at once.
                var.out();
            }
        }
    }
    engine::Screen::SetSize(w0, h0);
    if (handler) handler->SetLanguageIndex(lang0);
    return true;
}

}  // namespace

// Empties the log first, so a run does not start with entries left by an earlier one. The check
// registered here follows the steps, including the two below.
void RegisterLayoutReport() {
    L() = {};
    RegisterAfterStep([](Run&) { CheckLayoutNow(); });
    RegisterSection("layout", [] {
        // Copies the list before clearing it: reading the section empties the log, and faults
        // already reported can be listed again afterwards.
        nlohmann::json out = L().faults;
        L() = {};
        return out;
    });
    RegisterStep("layout_sweep", [](Run&, const nlohmann::json& v, std::string& why) { return sweep(v, why); });
    RegisterStep("screen", [](Run& run, const nlohmann::json& v, std::string& why) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
            v[0].get<int>() < 64 || v[1].get<int>() < 64) {
            why = "\"screen\" takes [width, height] in pixels, each at least 64";
            return false;
        }
        engine::Screen::SetSize(v[0].get<int>(), v[1].get<int>());
        // One frame runs at the new size before the check that follows the step. The size stays
        // until something changes it again.
        run.Frame();
        return true;
    });
}

}  // namespace app::scenario
