#pragma once
// A data folder of its own for a run mode that must never touch the player's saved game (the
// autopilot, offscreen shots): made under the system's temporary folder, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace app {

class TempDataFolder {
public:
    // `given` when not empty (the caller's --data-dir), else a fresh folder.
    explicit TempDataFolder(const std::string& given, const char* prefix) {
        if (!given.empty()) {
            path_ = given;
            return;
        }
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (char* p = mkdtemp(tmpl.data())) path_ = made_ = p;
    }
    ~TempDataFolder() {
        std::error_code ec;
        if (!made_.empty()) std::filesystem::remove_all(made_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_, made_;
};

}  // namespace app
