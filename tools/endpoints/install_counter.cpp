#include "tools/endpoints/install_counter.h"

#include <sqlite3.h>

namespace tools {

bool InstallCounter::Open(const std::string& path, std::string* error) {
    std::lock_guard lock(mutex_);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    engine::SqliteDb db(raw);
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + (db ? engine::SqliteError(db.get()) : std::string("out of memory"));
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot open " + path);
    sqlite3_busy_timeout(db.get(), 2000);
    if (engine::ExecSqlite(db.get(),
                           "CREATE TABLE IF NOT EXISTS installs (package TEXT PRIMARY KEY, count INTEGER NOT NULL)") !=
        SQLITE_OK)
        return fail("cannot create the installs table");
    int prc = 0;
    // Bound parameters only: the package id never becomes part of the statement.
    auto increment = engine::PrepareSqlite(db.get(),
                                           "INSERT INTO installs (package, count) VALUES (?1, 1) "
                                           "ON CONFLICT(package) DO UPDATE SET count = count + 1 RETURNING count",
                                           prc);
    if (!increment) return fail("cannot prepare the count statement");
    auto count = engine::PrepareSqlite(db.get(), "SELECT count FROM installs WHERE package = ?1", prc);
    if (!count) return fail("cannot prepare the read statement");
    increment_ = std::move(increment);
    count_ = std::move(count);
    db_ = std::move(db);
    return true;
}

std::optional<std::int64_t> InstallCounter::Increment(const std::string& packageId) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    sqlite3_stmt* s = increment_.get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, packageId.data(), int(packageId.size()), SQLITE_TRANSIENT);
    std::optional<std::int64_t> result;
    if (sqlite3_step(s) == SQLITE_ROW) result = sqlite3_column_int64(s, 0);
    // Finish the statement so the write is committed before the reply goes out.
    while (sqlite3_step(s) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return result;
}

std::int64_t InstallCounter::Count(const std::string& packageId) {
    std::lock_guard lock(mutex_);
    if (!db_) return 0;
    sqlite3_stmt* s = count_.get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, packageId.data(), int(packageId.size()), SQLITE_TRANSIENT);
    const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return n;
}

bool InstallCounter::IsPackageId(const std::string& text) {
    // An application id: two or more names joined by dots, each a letter followed by letters,
    // digits or underscores.
    if (text.size() > 200) return false;
    int names = 0;
    bool atStart = true;
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (atStart) return false;
            atStart = true;
        } else if (atStart) {
            if (!letter) return false;
            atStart = false;
            ++names;
        } else if (!letter && !digit && c != '_') {
            return false;
        }
    }
    return !atStart && names >= 2;
}

}  // namespace tools
