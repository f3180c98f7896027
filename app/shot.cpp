// `railrun shot`: one frame of a scene rendered offscreen (EGL, no display) to a PNG.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/modes.h"
#include "app/scene_entry.h"
#include "app/temp_data_folder.h"
#include "content/level/level_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/backend.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/png_file.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "game/level/review/run_review.h"

namespace app {
namespace {

constexpr double kFrameStep = 1.0 / 60.0;
constexpr int kMaxSide = 8192;  // within every GLES 3 implementation's renderbuffer limit here

struct ShotArgs {
    std::string scene, out, scenario;
    double wait = 0;
    bool autopilot = false;  // the built-in driver plays the scene while the shot waits
    bool review = false;     // play the level to its result screen and open the run review there
    int width = 1280, height = 800;
    std::vector<std::pair<std::string, int>> store;  // whole-number store values set before the scene loads
};

bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || end == s.c_str() + x + 1) return false;
    if (a < 1 || b < 1 || a > kMaxSide || b > kMaxSide) return false;
    w = int(a);
    h = int(b);
    return true;
}

// Empty on success, else what is wrong.
std::string parse(const std::vector<std::string>& args, ShotArgs& a) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--autopilot") {
            a.autopilot = true;
            continue;
        }
        if (flag == "--review") {
            a.review = true;
            continue;
        }
        if (i + 1 >= args.size()) return flag + " needs a value";
        const std::string& value = args[++i];
        if (flag == "--scene") a.scene = value;
        else if (flag == "--out") a.out = value;
        else if (flag == "--scenario") a.scenario = value;
        else if (flag == "--store") {
            const auto eq = value.find('=');
            double number = 0;
            if (eq == 0 || eq == std::string::npos || !parseNumber(value.substr(eq + 1), number) ||
                number != std::floor(number) || std::fabs(number) > 2147483647.0)
                return "--store wants KEY=WHOLE_NUMBER";
            a.store.emplace_back(value.substr(0, eq), int(number));
        }
        else if (flag == "--wait") {
            if (!parseNumber(value, a.wait) || a.wait < 0 || a.wait > 86400) return "--wait wants seconds from 0 to 86400";
        } else if (flag == "--size") {
            if (!parseSize(value, a.width, a.height))
                return "--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide);
        } else {
            return "unknown option " + flag;
        }
    }
    if (a.scene.empty()) return "which scene? (--scene NAME)";
    if (a.out.empty()) return "where to? (--out FILE.png)";
    return {};
}

bool onResultScreen() {
    const std::string name = engine::SceneManager::GetActiveScene().name;
    return name == "LevelComplete" || name == "LevelFail";
}

// --review: a level is played on to its result screen (an hour of game time at most), which
// then opens its run review, as its "Review" button does.
bool openReview(const ShotArgs& a) {
    const bool level = a.scene.rfind("Level", 0) == 0 && a.scene.size() > 5 && std::isdigit((unsigned char)a.scene[5]);
    if (level) {
        const long most = std::lround(3600 / kFrameStep);
        for (long i = 0; i < most && !onResultScreen() && !engine::Application::quitRequested(); ++i)
            engine::World::Get().Frame(kFrameStep);
        if (!onResultScreen()) {
            std::fprintf(stderr, "railrun shot: --review: %s did not end within an hour of play\n", a.scene.c_str());
            return false;
        }
        // The screen opens and its buttons pop in.
        for (int i = 0; i < 90; ++i) engine::World::Get().Frame(kFrameStep);
    }
    game::RunReview* review = nullptr;
    for (auto& go : engine::World::Get().objects())
        if (auto* r = go->GetComponent<game::RunReview>(); r && go->activeInHierarchy()) review = r;
    if (!review) {
        std::fprintf(stderr, "railrun shot: --review: the %s screen has no run review\n",
                     engine::SceneManager::GetActiveScene().name.c_str());
        return false;
    }
    review->Show();
    for (int i = 0; i < 3; ++i) engine::World::Get().Frame(kFrameStep);
    return true;
}

}  // namespace

int RunShot(const RunOptions& options, const std::vector<std::string>& args) {
    ShotArgs a;
    if (std::string err = parse(args, a); !err.empty()) {
        std::fprintf(stderr,
                     "railrun shot: %s\nUsage: railrun shot --scene NAME --out FILE.png [--wait S] [--autopilot] "
                     "[--review] [--scenario FILE] [--size WxH] [--store KEY=N]...\n",
                     err.c_str());
        return 2;
    }

    std::string why;
    std::unique_ptr<engine::GlesBackend> backend = engine::GlesBackend::CreateOffscreen(why);
    if (!backend) {
        std::fprintf(stderr, "railrun shot: cannot render offscreen: %s\n", why.c_str());
        return 1;
    }
    engine::GlesBackend* gles = backend.get();

    // No window and no sound; the frame step is fixed so the picture is reproducible.
    RunOptions run = options;
    // Without --data-dir the run plays on a folder of its own, never on the player's saved game.
    const TempDataFolder data(options.dataDir, "railrun-shot");
    run.dataDir = data.path();
    run.headless = true;
    if (!Runtime::Init(run)) return 2;
    if (engine::SceneManager::BuildIndexOf(a.scene) < 0) {
        std::string known;
        for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
            known += (i ? ", " : "") + engine::SceneManager::NameOfBuildIndex(i);
        std::fprintf(stderr, "railrun shot: no scene '%s' (scenes: %s)\n", a.scene.c_str(), known.c_str());
        Runtime::Shutdown();
        return 2;
    }
    if (!a.scenario.empty())
        engine::Debug::Log("railrun shot: --scenario " + a.scenario + " is accepted but not played yet");

    engine::Screen::SetSize(a.width, a.height);
    engine::Graphics::SetBackend(std::move(backend));
    engine::Graphics::InstallFrameHook();
    // Only the last frame needs pixels.
    engine::Graphics::SetDrawEachFrame(false);
    PrepareSceneEntry(a.scene);
    for (const auto& [key, value] : a.store) engine::PlayerPrefs::SetInt(key, value);
    engine::SceneManager::LoadScene(a.scene);
    if (a.autopilot) autopilot::SetEnabled(true);
    const long frames = std::max(1L, std::lround(a.wait / kFrameStep));
    for (long i = 0; i + 1 < frames && !engine::Application::quitRequested(); ++i)
        engine::World::Get().Frame(kFrameStep);
    if (a.review && !openReview(a)) {
        autopilot::SetEnabled(false);
        Runtime::Shutdown();
        engine::Graphics::SetBackend(nullptr);
        return 1;
    }
    engine::Graphics::SetDrawEachFrame(true);
    engine::Screen::SetSize(a.width, a.height);  // the scene may have asked for another size meanwhile
    engine::World::Get().Frame(kFrameStep);

    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    gles->ReadPixelsInto(pixels, w, h);
    // The scene and the renderer are let go before the picture is encoded, so the encoder's
    // buffers take the memory they held instead of adding to it.
    autopilot::SetEnabled(false);
    Runtime::Shutdown();
    engine::Graphics::SetBackend(nullptr);
    // A screen has no transparency: what blending left in alpha is not part of the picture.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const bool written = engine::WritePng(a.out, w, h, pixels);
    if (!written) {
        std::fprintf(stderr, "railrun shot: cannot write %s\n", a.out.c_str());
        return 1;
    }
    std::printf("%s %dx%d\n", a.out.c_str(), w, h);
    return 0;
}

}  // namespace app
