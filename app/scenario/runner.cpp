#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/autopilot/autopilot.h"
#include "app/runtime.h"
#include "app/scenario/log_keeper.h"
#include "app/scenario/registry.h"
#include "app/scenario/scenario_file.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/json_text.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"

namespace app::scenario {
namespace {

// A private data folder for one run, removed afterwards.
struct TempFolder {
    std::string path;
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "railrun-scenario-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) path = p;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

bool runStep(Run& run, const nlohmann::json& step, size_t index, std::string& why) {
    if (!step.is_object()) {
        why = "step " + std::to_string(index + 1) + " is not an object";
        return false;
    }
    for (auto it = step.begin(); it != step.end(); ++it) {
        auto h = registry().steps.find(it.key());
        if (h == registry().steps.end()) continue;
        // `until` reads its sibling "timeout", so it gets the whole step.
        const nlohmann::json& value = it.key() == "until" ? step : it.value();
        std::string reason;
        bool done = false;
        try {
            done = h->second(run, value, reason);
        } catch (const nlohmann::json::exception& e) {
            // A value of the wrong kind where a handler reads one without checking.
            reason = std::string("a value has the wrong type (") + e.what() + ")";
        } catch (const std::exception& e) {
            reason = std::string("a value cannot be used (") + e.what() + ")";
        }
        if (!done) {
            why = "step " + std::to_string(index + 1) + " (" + it.key() + "): " + reason;
            return false;
        }
        return true;
    }
    std::string shown = engine::DumpJson(step);
    if (shown.size() > 200) shown = shown.substr(0, 197) + "...";
    why = "step " + std::to_string(index + 1) + " has no known step: " + shown;
    return false;
}

}  // namespace

int RunFile(const std::string& path, const Options& options) {
    nlohmann::json file;
    std::string why;
    if (!LoadScenarioFile(path, file, why)) {
        std::fprintf(stderr, "railrun scenario: %s\n", why.c_str());
        return 2;
    }
    if (registry().steps.empty()) {
        RegisterBuiltins();
        RegisterUiSteps();
        RegisterSdkSteps();
        RegisterLevelReport();
        RegisterHubReport();
        RegisterLayoutReport();
        app::autopilot::RegisterScenarioSupport();
    }

    TempFolder temp;
    RunOptions ro;
    ro.dataDir = options.dataDir.empty() ? temp.path : options.dataDir;
    ro.settingsFile = options.settingsFile;
    ro.assignments = options.assignments;
    ro.verbose = options.verbose;
    ro.headless = true;
    if (!Runtime::Init(ro)) {
        std::fprintf(stderr, "railrun scenario: the settings could not be applied\n");
        return 2;
    }
    if (file.contains("settings")) engine::Settings::Merge(file["settings"]);
    if (file.contains("store")) engine::PlayerPrefs::Load(file["store"]);
    engine::Application::SetOnline(file.value("online", true));
    if (file.contains("clock")) engine::DeviceClock::SetStart(file["clock"].get<std::string>());
    else engine::DeviceClock::ClearStart();

    Run run(file.value("frame_dt", 1.0 / 60.0));
    int logListener = engine::Debug::AddListener([&run](const engine::LogLine& l) {
        run.log.Add(engine::Time::realtimeSinceStartupAsDouble(), l.error, l.debug, l.text);
    });
    int loadedListener = engine::SceneManager::sceneLoaded.Add([&run](engine::Scene s, engine::LoadSceneMode) {
        run.scenes.push_back({{"t", run.now()}, {"name", s.name}});
    });

    bool ok = true;
    std::string error;
    std::string start = file.value("start", std::string("boot"));
    if (start == "boot") {
        ok = engine::SceneManager::LoadScene(0);
        if (!ok) error = "the build list has no start-up scene";
    } else if (engine::SceneManager::BuildIndexOf(start) < 0) {
        ok = false;
        error = "start scene " + start + " is not in the build list";
    } else {
        for (auto& prepare : registry().preparers) prepare(start);
        engine::SceneManager::LoadScene(start);
    }
    if (ok) {
        run.Frame();  // carries out the start load
        for (auto& after : registry().afterStep) after(run);
        const nlohmann::json steps = file.value("steps", nlohmann::json::array());
        for (size_t i = 0; i < steps.size() && ok && !run.quit; ++i) {
            ok = runStep(run, steps[i], i, error);
            if (!run.quit)
                for (auto& after : registry().afterStep) after(run);
        }
    }
    if (!ok) engine::Debug::LogError("scenario: " + error);

    nlohmann::json report;
    report["ok"] = ok;
    report["time"] = run.now();
    report["scene"] = engine::SceneManager::GetActiveScene().name;
    report["timeScale"] = engine::Time::timeScale();
    report["scenes"] = run.scenes;
    report["fields"] = run.Fields();
    report["texts"] = run.Texts();
    report["store"] = engine::PlayerPrefs::Dump();
    for (auto& [key, fn] : registry().sections) report[key] = fn();
    report["snapshots"] = run.snapshots;
    report["error"] = ok ? nlohmann::json(nullptr) : nlohmann::json(error);

    engine::SceneManager::sceneLoaded.Remove(loadedListener);
    Runtime::Shutdown();
    engine::Debug::RemoveListener(logListener);
    report["log"] = run.log.Lines();
    report["logCounts"] = run.log.Counts();
    report["logDropped"] = run.log.dropped();

    // Stored strings and log lines may hold any bytes; the report is written all the same.
    const std::string text = engine::DumpJson(report, 2);
    if (options.outFile.empty()) {
        std::cout << text << std::endl;
    } else {
        std::ofstream out(options.outFile);
        out << text << '\n';
        if (!out) {
            std::fprintf(stderr, "railrun scenario: cannot write the report to %s\n", options.outFile.c_str());
            return 1;
        }
    }
    if (!ok) std::fprintf(stderr, "railrun scenario: %s\n", error.c_str());
    return ok ? 0 : 1;
}

}  // namespace app::scenario
