#include "engine/storage/prefs_store.h"

#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/damaged_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL,"
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Indexed like PrefValue's alternatives.
constexpr const char* kKindNames[] = {"int", "float", "string", "int_array"};
static_assert(std::size(kKindNames) == std::variant_size_v<PrefValue>);

int primary(int rc) { return rc & 0xff; }

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// "file:" URI for a path, with the characters a URI gives meaning to escaped.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    const std::string absolute = fs::absolute(path).string();
    for (unsigned char c : absolute) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + query;
}
// Codes meaning SQLite found the file itself bad (not a database, or malformed), as opposed to
// a busy lock, a full disk, an I/O fault or a file or folder we may not write: only the former
// justify moving the player's file out of the way. Anything else leaves it where it is.
bool meansDamaged(int rc) {
    switch (primary(rc)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    // Bitwise, so -0.0 replaces 0.0 and a NaN does not rewrite itself forever.
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Int arrays are stored as little-endian 32-bit words so the file reads the same anywhere.
void encodeInts(const std::vector<int>& values, std::vector<unsigned char>& out) {
    out.resize(values.size() * 4);
    unsigned char* p = out.data();
    for (int v : values) {
        auto u = static_cast<std::uint32_t>(v);
        *p++ = static_cast<unsigned char>(u);
        *p++ = static_cast<unsigned char>(u >> 8);
        *p++ = static_cast<unsigned char>(u >> 16);
        *p++ = static_cast<unsigned char>(u >> 24);
    }
}

std::vector<int> decodeInts(const unsigned char* p, std::size_t bytes) {
    std::vector<int> values(bytes / 4);
    for (int& v : values) {
        std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                          std::uint32_t(p[3]) << 24;
        v = static_cast<int>(u);
        p += 4;
    }
    return values;
}

// Columns: kind, value. Empty for rows our writes cannot have produced.
std::optional<PrefValue> decodeValue(sqlite3_stmt* row) {
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    if (!kindText) return std::nullopt;
    const std::string_view kind(kindText);
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return PrefValue(static_cast<int>(v));
    }
    if (kind == "float") {
        // SQLite stores a bound NaN as NULL.
        if (type == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            return PrefValue(static_cast<float>(sqlite3_column_double(row, 2)));
        return std::nullopt;
    }
    if (kind == "string" && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        const int bytes = sqlite3_column_bytes(row, 2);
        return PrefValue(std::string(text ? text : "", static_cast<std::size_t>(bytes)));
    }
    if (kind == "int_array" && type == SQLITE_BLOB) {
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(row, 2));
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(row, 2));
        if (bytes % 4 != 0) return std::nullopt;
        return PrefValue(decodeInts(blob, bytes));
    }
    return std::nullopt;
}

// Runs a single-row pragma and returns its first column; rc receives the result code.
std::string pragmaText(sqlite3* db, const char* sql, int& rc) {
    SqliteStatement stmt = PrepareSqlite(db, sql, rc);
    if (!stmt) return {};
    std::string text;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))) text = t;
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return text;
}

// Every entry of the prefs table into `out`; rows our writes cannot have produced are counted
// in `skipped`. Returns the SQLite result code (SQLITE_DONE when all rows were read).
int loadRows(sqlite3* db, std::unordered_map<std::string, PrefValue>& out, int& skipped) {
    int rc = SQLITE_OK;
    SqliteStatement rows = PrepareSqlite(db, "SELECT key, kind, value FROM prefs", rc);
    if (!rows) return rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        const auto keyBytes = static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0));
        std::optional<PrefValue> value = decodeValue(rows.get());
        if (!key || !value) {
            ++skipped;
            continue;
        }
        out.insert_or_assign(std::string(key, keyBytes), std::move(*value));
    }
    return rc;
}

// The entries of a store this process may read but not write. A plain read-only open first (it
// sees the latest commits, still in the write-ahead log); when even that cannot start (no
// shared-memory file may be made beside the store, or the log is not a file), the main file
// alone as an immutable database.
bool readOnlyCopy(const std::string& path, std::unordered_map<std::string, PrefValue>& out, int& skipped,
                  std::string& why) {
    if (!isRegularFile(path)) {
        why = "no store file to read";
        return false;
    }
    const std::string plain = path, immutable = fileUri(path, "immutable=1");
    for (const std::string* name : {&plain, &immutable}) {
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (name == &immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name->c_str(), &raw, flags, nullptr);
        SqliteDb db(raw);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db.get(), 1);
            std::unordered_map<std::string, PrefValue> loaded;
            int bad = 0;
            rc = loadRows(db.get(), loaded, bad);
            if (rc == SQLITE_DONE) {
                out = std::move(loaded);
                skipped = bad;
                return true;
            }
        }
        why = SqliteError(db.get());
    }
    return false;
}

}  // namespace

// Log lines are emitted after the store's lock is released, because a log listener may
// itself read preferences.
class PrefsStore::DeferredLog {
public:
    DeferredLog() = default;
    DeferredLog(const DeferredLog&) = delete;
    DeferredLog& operator=(const DeferredLog&) = delete;
    ~DeferredLog() {
        for (auto& [error, text] : lines_) error ? Debug::LogError(text) : Debug::Log(text);
    }
    void info(std::string text) { lines_.emplace_back(false, std::move(text)); }
    void error(std::string text) { lines_.emplace_back(true, std::move(text)); }

private:
    std::vector<std::pair<bool, std::string>> lines_;
};

PrefsStore& PrefsStore::Instance() {
    static PrefsStore store;
    return store;
}

bool PrefsStore::Open(const std::string& path) {
    DeferredLog log;
    std::lock_guard lock(mutex_);
    detach();
    cache_.clear();
    warnedNoStore_ = false;
    notice_.clear();

    if (path.empty()) {
        log.error("PlayerPrefs: no store path given; running in memory, progress will not be saved");
        fallBackToMemory(log);
        notice_ = "Progress is not being saved this session";
        return false;
    }
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    const std::vector<std::string> sidecars = StoreSidecars(path);
    std::string why;
    int code = 0;
    Attempt attempt = attach(path, why, code, log);
    if (attempt == Attempt::Damaged) {
        std::string aside, moveError;
        if (MoveDamagedStoreAside(path, sidecars, aside, moveError)) {
            log.error("PlayerPrefs: store " + path + " is unusable (" + why + "); moved it to " + aside +
                      " and started a fresh store");
            attempt = attach(path, why, code, log);
        } else {
            why += "; " + moveError;
        }
        if (attempt == Attempt::Damaged) attempt = Attempt::Failed;
    }
    if (attempt == Attempt::Failed) {
        // A store we cannot open or write is the player's progress all the same: it stays where it
        // is, untouched, and this session plays on a copy of it.
        std::unordered_map<std::string, PrefValue> copy;
        int skipped = 0;
        std::string readWhy;
        const bool busy = primary(code) == SQLITE_BUSY || primary(code) == SQLITE_LOCKED;
        // Another running copy holds the store: what it is writing cannot be read consistently.
        const bool read = !busy && readOnlyCopy(path, copy, skipped, readWhy);
        fallBackToMemory(log);
        if (read) {
            cache_ = std::move(copy);
            log.error("PlayerPrefs: cannot write store " + path + " (" + why + "); left it untouched and playing on " +
                      "an in-memory copy of its " + std::to_string(cache_.size()) +
                      " keys, progress will not be saved");
            if (skipped > 0)
                log.error("PlayerPrefs: ignored " + std::to_string(skipped) + " unreadable entries in " + path);
            notice_ = "Progress cannot be saved: the save file cannot be written";
        } else {
            log.error("PlayerPrefs: cannot use store " + path + " (" + why + (readWhy.empty() || busy ? "" : "; " + readWhy) +
                      "); running in memory, progress will not be saved");
            notice_ = busy ? "Progress is not being saved: another copy of the game is using the save file"
                           : "Progress cannot be saved: the save file cannot be opened";
        }
        return false;
    }
    backing_ = Backing::File;
    path_ = path;
    log.info("PlayerPrefs: opened " + path + " (" + std::to_string(cache_.size()) + " keys)");
    return true;
}

PrefsStore::Attempt PrefsStore::attach(const std::string& path, std::string& why, int& code, DeferredLog& log) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDb db(raw);
    code = SQLITE_OK;
    auto fail = [&](int failed) {
        why = SqliteError(db.get());
        code = failed;
        return meansDamaged(failed) ? Attempt::Damaged : Attempt::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db.get(), 1);
    // A copy of the game that is still shutting down may hold the lock for a moment; waiting
    // beats falling back to memory.
    sqlite3_busy_timeout(db.get(), 2000);
    // The store belongs to one process at a time: the read cache could not see another
    // process's writes anyway. Holding the lock also spares every commit its lock calls and
    // keeps the WAL index in memory, which roughly halves the cost of a write.
    if ((rc = ExecSqlite(db.get(), "PRAGMA locking_mode = EXCLUSIVE")) != SQLITE_OK) return fail(rc);

    // Until the file is known to be ours, closing must neither checkpoint into it nor delete
    // its write-ahead log: a rejected store is moved aside as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const std::string check = pragmaText(db.get(), "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        // The report can run to thousands of lines; the first few say enough for the log.
        std::size_t cut = 0;
        for (int lines = 0; lines < 3 && cut != std::string::npos; ++lines) cut = check.find('\n', cut + 1);
        why = "quick_check: " + check.substr(0, cut);
        code = SQLITE_CORRUPT;
        return Attempt::Damaged;
    }

    int objects = 0;
    bool hasPrefs = false;
    {
        SqliteStatement stmt = PrepareSqlite(db.get(), "SELECT name FROM sqlite_schema", rc);
        if (!stmt) return fail(rc);
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            ++objects;
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
            if (name && std::string_view(name) == "prefs") hasPrefs = true;
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (objects > 0) {
        const std::string version = pragmaText(db.get(), "PRAGMA user_version", rc);
        if (rc != SQLITE_OK) return fail(rc);
        std::string columns;
        SqliteStatement info = PrepareSqlite(db.get(), "SELECT name, pk FROM pragma_table_info('prefs')", rc);
        if (!info) return fail(rc);
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
            columns += std::string(name ? name : "") + ":" + std::to_string(sqlite3_column_int(info.get(), 1)) + " ";
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (!hasPrefs || objects != 1 || version != std::to_string(kSchemaVersion) ||
            columns != "key:1 kind:0 value:0 ") {
            why = "not a preference store: unexpected schema";
            code = SQLITE_NOTADB;
            return Attempt::Damaged;
        }
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    const bool inMemory = path == ":memory:";
    const std::string mode = pragmaText(db.get(), "PRAGMA journal_mode = WAL", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (!inMemory && mode != "wal") log.info("PlayerPrefs: " + path + " stays in " + mode + " journal mode");
    // With WAL, NORMAL loses nothing when the process dies; only a power cut can drop the
    // latest commits, and skipping the per-commit fsync is what keeps writes in microseconds.
    if ((rc = ExecSqlite(db.get(), "PRAGMA synchronous = NORMAL")) != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        why = "the file is read-only";
        code = SQLITE_READONLY;
        return Attempt::Failed;
    }
    if (objects == 0 && (rc = ExecSqlite(db.get(), kCreateSchema)) != SQLITE_OK) return fail(rc);

    std::unordered_map<std::string, PrefValue> loaded;
    int skipped = 0;
    if ((rc = loadRows(db.get(), loaded, skipped)) != SQLITE_DONE) return fail(rc);
    if (skipped > 0)
        log.error("PlayerPrefs: ignored " + std::to_string(skipped) + " unreadable entries in " + path);

    struct Wanted {
        SqliteStatement& stmt;
        const char* sql;
    } wanted[] = {
        {upsert_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {erase_, "DELETE FROM prefs WHERE key = ?1"},
        {eraseAll_, "DELETE FROM prefs"},
        {begin_, "BEGIN IMMEDIATE"},
        {commit_, "COMMIT"},
        {rollback_, "ROLLBACK"},
    };
    for (Wanted& w : wanted) {
        w.stmt = PrepareSqlite(db.get(), w.sql, rc);
        if (!w.stmt) {
            Attempt result = fail(rc);
            detach();
            return result;
        }
    }
    db_ = std::move(db);
    cache_ = std::move(loaded);
    return Attempt::Opened;
}

void PrefsStore::fallBackToMemory(DeferredLog& log) {
    std::string why;
    int code = 0;
    if (attach(":memory:", why, code, log) != Attempt::Opened)
        log.error("PlayerPrefs: even an in-memory store failed (" + why + "); keeping values in the cache only");
    backing_ = Backing::Memory;
    path_ = ":memory:";
}

void PrefsStore::detach() {
    for (SqliteStatement* stmt : {&upsert_, &erase_, &eraseAll_, &begin_, &commit_, &rollback_}) stmt->reset();
    db_.reset();
    backing_ = Backing::None;
    path_.clear();
}

void PrefsStore::Close() {
    std::lock_guard lock(mutex_);
    detach();
    cache_.clear();
    warnedNoStore_ = false;
    notice_.clear();
}

std::string PrefsStore::Notice() const {
    std::lock_guard lock(mutex_);
    return notice_;
}

bool PrefsStore::IsOpen() const {
    std::lock_guard lock(mutex_);
    return backing_ == Backing::File;
}

bool PrefsStore::Has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return cache_.contains(key);
}

bool PrefsStore::storeAvailable(const std::string& key, DeferredLog& log) {
    if (db_) return true;
    if (backing_ == Backing::None && !warnedNoStore_) {
        warnedNoStore_ = true;
        log.error("PlayerPrefs: write to '" + key + "' with no store open; kept for this session only");
    }
    return false;
}

bool PrefsStore::bindEntry(const std::string& key, const PrefValue& value) {
    sqlite3_stmt* s = upsert_.get();
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, kKindNames[value.index()], -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) return false;
    switch (value.index()) {
        case 0:
            rc = sqlite3_bind_int(s, 3, std::get<int>(value));
            break;
        case 1:
            rc = sqlite3_bind_double(s, 3, std::get<float>(value));
            break;
        case 2: {
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        default: {
            const auto& ints = std::get<std::vector<int>>(value);
            encodeInts(ints, blob_);
            // A null pointer would bind NULL rather than an empty blob.
            rc = ints.empty() ? sqlite3_bind_zeroblob(s, 3, 0)
                              : sqlite3_bind_blob64(s, 3, blob_.data(), blob_.size(), SQLITE_STATIC);
            break;
        }
    }
    return rc == SQLITE_OK;
}

bool PrefsStore::save(const std::string& key, const PrefValue& value, DeferredLog& log) {
    if (bindEntry(key, value)) return write(upsert_.get(), "save", &key, log);
    log.error("PlayerPrefs: could not save '" + key + "' in " + path_ + ": " + SqliteError(db_.get()) +
              "; kept for this session only");
    sqlite3_clear_bindings(upsert_.get());
    return false;
}

bool PrefsStore::write(sqlite3_stmt* stmt, std::string_view verb, const std::string* key, DeferredLog& log) {
    int rc = sqlite3_step(stmt);
    std::string error;
    if (rc != SQLITE_DONE) error = SqliteError(db_.get());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    std::string what(verb);
    if (key) what += " '" + *key + "'";
    log.error("PlayerPrefs: could not " + what + " in " + path_ + ": " + error + "; kept for this session only");
    return false;
}

bool PrefsStore::Set(const std::string& key, PrefValue value) {
    DeferredLog log;
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it != cache_.end() && sameValue(it->second, value)) return db_ != nullptr;

    const bool stored = storeAvailable(key, log) && save(key, value, log);
    if (it != cache_.end())
        it->second = std::move(value);
    else
        cache_.emplace(key, std::move(value));
    return stored;
}

bool PrefsStore::SetAll(std::vector<PrefEntry> entries) {
    DeferredLog log;
    std::lock_guard lock(mutex_);
    bool stored = false;
    if (!entries.empty() && storeAvailable(entries.front().first, log)) {
        stored = write(begin_.get(), "start saving loaded values", nullptr, log);
        for (auto& [key, value] : entries) {
            if (!stored) break;
            stored = save(key, value, log);
        }
        if (stored) stored = write(commit_.get(), "commit loaded values", nullptr, log);
        if (!stored && !sqlite3_get_autocommit(db_.get())) write(rollback_.get(), "roll back loaded values", nullptr, log);
    }
    for (auto& [key, value] : entries) cache_.insert_or_assign(std::move(key), std::move(value));
    return stored;
}

void PrefsStore::Delete(const std::string& key) {
    DeferredLog log;
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    if (storeAvailable(key, log)) {
        sqlite3_bind_text64(erase_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        write(erase_.get(), "delete", &key, log);
    }
    cache_.erase(it);
}

void PrefsStore::DeleteAll() {
    DeferredLog log;
    std::lock_guard lock(mutex_);
    if (db_) write(eraseAll_.get(), "delete all keys", nullptr, log);
    cache_.clear();
}

void PrefsStore::Checkpoint() {
    DeferredLog log;
    std::lock_guard lock(mutex_);
    if (backing_ != Backing::File || !db_) return;
    if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        log.error("PlayerPrefs: could not checkpoint " + path_ + ": " + SqliteError(db_.get()));
}

std::vector<PrefEntry> PrefsStore::Snapshot() const {
    std::lock_guard lock(mutex_);
    return {cache_.begin(), cache_.end()};
}

}  // namespace engine
