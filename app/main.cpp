// railrun: the game and its run modes.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/autoplay.h"
#include "app/modes.h"
#include "app/replay/play.h"
#include "app/runtime.h"
#include "app/scenario/scenario.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"

namespace {

const char* kUsage =
    "Usage: railrun [MODE] [OPTIONS]\n"
    "\n"
    "Modes:\n"
    "  (none)                    play the game in a window; without a display, runs headless\n"
    "  scenario FILE.json        run a scripted scenario headless and print a JSON report\n"
    "      [--out REPORT.json]\n"
    "  autoplay --level N        drive level N with the built-in driver [--train T] [--seed S] [--json]\n"
    "  replay FILE               play a recorded run again headless and print its result [--json]\n"
    "      [--window]            ... or in the game window, with the game's cameras\n"
    "  shot --scene NAME --out FILE.png [--wait S] [--autopilot] [--scenario FILE] [--size WxH]\n"
    "                            render one frame offscreen to a PNG\n"
    "      [--review]            a level played to its result screen, with the run review open\n"
    "\n"
    "Options:\n"
    "  --headless                no window and no sound; fixed frame step\n"
    "  --seconds S               headless: stop after S seconds of frame time\n"
    "  --data-dir DIR            saved data, logs and the store (default $XDG_DATA_HOME/railrun)\n"
    "  --settings FILE           settings file instead of content/settings.json\n"
    "  --set key=value           override one setting (repeatable), e.g. --set hub.probeUrl=http://127.0.0.1:8787/\n"
    "  --verbose                 debug lines on standard error too (the log file always has them)\n"
    "  --version                 print the version\n"
    "  --help                    this text\n";

struct Args {
    std::string mode;
    std::vector<std::string> positional;
    app::RunOptions run;
    std::string out;
    std::optional<double> seconds;
    bool version = false, help = false;
    std::string error;
};

Args parse(int argc, char** argv) {
    Args a;
    auto need = [&](int& i, const char* flag) -> std::string {
        if (i + 1 >= argc) {
            a.error = std::string(flag) + " needs a value";
            return {};
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--version") a.version = true;
        else if (s == "--help" || s == "-h") a.help = true;
        else if (s == "--headless") a.run.headless = true;
        else if (s == "--verbose") a.run.verbose = true;
        else if (s == "--data-dir") a.run.dataDir = need(i, "--data-dir");
        else if (s == "--settings") a.run.settingsFile = need(i, "--settings");
        else if (s == "--set") a.run.assignments.push_back(need(i, "--set"));
        else if (s == "--out") a.out = need(i, "--out");
        else if (s == "--seconds") {
            std::string v = need(i, "--seconds");
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(d >= 0 && d <= 1e9)) a.error = "--seconds wants a number of seconds from 0 to 1e9";
            else a.seconds = d;
        } else if (s.rfind("--", 0) == 0) {
            // Options of modes that later layers serve are accepted and passed on.
            a.positional.push_back(s);
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) a.positional.push_back(argv[++i]);
        } else if (a.mode.empty() && a.positional.empty()) a.mode = s;
        else a.positional.push_back(s);
        if (!a.error.empty()) break;
    }
    return a;
}

int runGame(Args& a) {
    if (!a.run.headless) {
        // 1: no window could be opened (no display); anything else is the game's own outcome.
        if (int rc = app::RunWindowGame(a.run, a.seconds); rc != 1) return rc;
        std::fprintf(stderr,
                     "railrun: no game window could be opened (no display?); running headless instead.\n"
                     "         Drive it with 'railrun scenario FILE.json', or stop it with --seconds S.\n");
        a.run.headless = true;
    }
    if (!app::Runtime::Init(a.run)) return 2;
    // A step of 0 would never reach --seconds; one above a second is not a frame.
    const double dt = engine::Settings::GetFloat("headless.frameDt", 1.0f / 60.0f);
    if (!(dt > 0 && dt <= 1)) {
        std::fprintf(stderr, "railrun: headless.frameDt must be seconds above 0 and at most 1 (is %g)\n", dt);
        app::Runtime::Shutdown();
        return 2;
    }
    engine::SceneManager::LoadScene(0);
    long frames = app::Runtime::RunHeadless(dt, a.seconds);
    engine::Debug::Log("Ran " + std::to_string(frames) + " frames");
    app::Runtime::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a = parse(argc, argv);
    if (!a.error.empty()) {
        std::fprintf(stderr, "railrun: %s\n\n%s", a.error.c_str(), kUsage);
        return 2;
    }
    if (a.version) {
        std::printf("railrun %s\n", RAILRUN_VERSION);
        return 0;
    }
    if (a.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (a.mode.empty()) return runGame(a);
    if (a.mode == "scenario") {
        if (a.positional.empty()) {
            std::fprintf(stderr, "railrun scenario: which file? (railrun scenario FILE.json)\n");
            return 2;
        }
        app::scenario::Options o;
        o.dataDir = a.run.dataDir;
        o.settingsFile = a.run.settingsFile;
        o.assignments = a.run.assignments;
        o.verbose = a.run.verbose;
        o.outFile = a.out;
        return app::scenario::RunFile(a.positional.front(), o);
    }
    if (a.mode == "shot") {
        std::vector<std::string> args = a.positional;
        if (!a.out.empty()) {
            args.push_back("--out");
            args.push_back(a.out);
        }
        return app::RunShot(a.run, args);
    }
    if (a.mode == "autoplay") return app::RunAutoplay(a.run, a.positional);
    if (a.mode == "replay") return app::RunReplay(a.run, a.positional);
    std::fprintf(stderr, "railrun: unknown mode '%s'\n\n%s", a.mode.c_str(), kUsage);
    return 2;
}
