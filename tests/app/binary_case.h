#pragma once
// A folder per case for tests that run the game binary on bad input: a store seeded with a
// player's progress, a way to run a command line and keep its standard error, and the store's
// contents read back afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/json_text.h"
#include "engine/storage/player_prefs.h"

namespace app::test {

namespace fs = std::filesystem;

struct CommandRun {
    int status = -1;      // the exit status; -1 when the process died of a signal
    std::string stderrText;
};

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `command` through the shell, standard output and error into files in `dir`.
inline CommandRun RunCommand(const std::string& command, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string line = command + " >" + (dir / "stdout.txt").string() + " 2>" + err.string();
    const int st = std::system(line.c_str());
    CommandRun run;
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    run.stderrText = ReadText(err);
    return run;
}

inline fs::path MakeCaseFolder(const char* prefix) {
    std::string tmpl = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// A player's progress, including a string that is not UTF-8 (written by an older build or a
// damaged disk): every report must still be written. The keys a start writes when they are
// missing are there already, so an untouched store reads the same afterwards.
inline void SeedStore(const fs::path& db) {
    ASSERT_TRUE(engine::PlayerPrefs::Open(db.string()));
    engine::PlayerPrefs::SetInt("TotalMoney", 4242);
    engine::PlayerPrefs::SetInt("LevelsUnlocked", 5);
    engine::PlayerPrefs::SetInt("LanguageIndex", 0);
    engine::PlayerPrefs::SetString("NotificationIds", "");
    engine::PlayerPrefs::SetString("PlayerName", "Ra\xff\xfe" "il");
    engine::PlayerPrefs::Close();
}

// The whole store, read in this process; null when it cannot be opened.
inline nlohmann::json StoreContents(const fs::path& db) {
    if (!engine::PlayerPrefs::Open(db.string())) {
        engine::PlayerPrefs::Close();
        return nullptr;
    }
    nlohmann::json all = engine::PlayerPrefs::Dump();
    engine::PlayerPrefs::Close();
    return all;
}

// Files the store moved aside as damaged.
inline int MovedAside(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string().starts_with("prefs.db.corrupt-") ? 1 : 0;
    return n;
}

}  // namespace app::test
