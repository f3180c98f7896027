#pragma once
// Install counts per package id, kept in SQLite so they survive restarts of the server.
// The server's worker threads share one counter.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/storage/sqlite_handle.h"

namespace tools {

class InstallCounter {
public:
    // ":memory:" keeps the counts for the life of the counter only.
    bool Open(const std::string& path, std::string* error = nullptr);
    // The package's new count, or nothing when the store could not be written.
    std::optional<std::int64_t> Increment(const std::string& packageId);
    std::int64_t Count(const std::string& packageId);

    // An application id such as "com.railrun.game": two or more names joined by dots, each a
    // letter then letters, digits or "_"; at most 200 characters.
    static bool IsPackageId(const std::string& text);

private:
    std::mutex mutex_;
    engine::SqliteDb db_;
    engine::SqliteStatement increment_;
    engine::SqliteStatement count_;
};

}  // namespace tools
