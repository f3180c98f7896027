#pragma once
// The process-wide store behind PlayerPrefs and PlayerPrefsX: one SQLite table mirrored by an
// in-memory map, so reads never reach SQLite and each write is one autocommitted statement.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/sqlite_handle.h"

namespace engine {

using PrefValue = std::variant<int, float, std::string, std::vector<int>>;
using PrefEntry = std::pair<std::string, PrefValue>;

class PrefsStore {
public:
    static PrefsStore& Instance();

    PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Closes any previous store. Files SQLite finds damaged are moved aside and replaced by a
    // fresh store. A store that cannot be opened or written is left untouched and the session
    // runs in memory, on a copy of its contents when they can be read; returns false then.
    bool Open(const std::string& path);
    void Close();
    // True while a file-backed store is open.
    bool IsOpen() const;
    // For the player, while progress is not being saved (empty otherwise).
    std::string Notice() const;

    // Empty when the key is absent or holds another kind.
    template <class T>
    std::optional<T> Get(const std::string& key) const {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        if (it == cache_.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return std::nullopt;
    }
    bool Has(const std::string& key) const;

    // The value always reaches the in-memory map, so this session sees it either way; false
    // means it is not in any store (none open, or the write failed).
    bool Set(const std::string& key, PrefValue value);
    // All entries in one transaction.
    bool SetAll(std::vector<PrefEntry> entries);
    void Delete(const std::string& key);
    void DeleteAll();
    // Moves the write-ahead log into the main file; a checkpoint syncs both, which also makes
    // everything so far survive a power cut, not just a killed process.
    void Checkpoint();

    std::vector<PrefEntry> Snapshot() const;

private:
    enum class Backing { None, File, Memory };
    enum class Attempt { Opened, Damaged, Failed };
    class DeferredLog;

    Attempt attach(const std::string& path, std::string& why, int& code, DeferredLog& log);
    void detach();
    void fallBackToMemory(DeferredLog& log);
    // Steps and resets a bound statement; key names the entry in the error line, if any.
    bool write(sqlite3_stmt* stmt, std::string_view verb, const std::string* key, DeferredLog& log);
    bool bindEntry(const std::string& key, const PrefValue& value);
    bool save(const std::string& key, const PrefValue& value, DeferredLog& log);
    bool storeAvailable(const std::string& key, DeferredLog& log);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, PrefValue> cache_;
    // Declared before the statements, so it is closed only after they are finalized.
    SqliteDb db_;
    SqliteStatement upsert_, erase_, eraseAll_, begin_, commit_, rollback_;
    std::vector<unsigned char> blob_;  // reused encoding buffer for int arrays
    Backing backing_ = Backing::None;
    bool warnedNoStore_ = false;
    std::string path_;
    std::string notice_;
};

}  // namespace engine
