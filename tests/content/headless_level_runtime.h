#pragma once
// What a test that builds level scenes starts from: a headless runtime on a data folder of its
// own, the level scenes added, train 1 chosen and the level table read; Stop() shuts it down and
// removes the folder.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/runtime.h"
#include "content/level/level_builder.h"
#include "content/level/level_table.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"

namespace content::test {

class HeadlessLevelRuntime {
public:
    explicit HeadlessLevelRuntime(const std::string& name)
        : data(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {}

    bool Start() {
        app::RunOptions o;
        o.headless = true;
        o.dataDir = data.string();
        if (!app::Runtime::Init(o)) return false;
        engine::Debug::SetEchoToStderr(false);
        content::AddLevelScenes();
        engine::PlayerPrefs::SetInt("SelTrain", 1);
        content::PrepareLevelTable();
        return true;
    }

    void Stop() {
        app::Runtime::Shutdown();
        engine::Debug::SetEchoToStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    std::filesystem::path data;
};

}  // namespace content::test
