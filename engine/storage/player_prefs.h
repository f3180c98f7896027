#pragma once
// Saved progress and settings: a persistent key/value store. Every Set*/Delete* is committed
// on return and survives the process being killed; reads come from memory.
// Meant for the main thread; calls from other threads are serialized, not forbidden.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // Opens or creates the store, closing any previous one. A file SQLite reports as damaged
    // (not a database, malformed) is moved aside to "<path>.corrupt-<unix time>" and replaced.
    // A store that cannot be opened or written (permissions, I/O, another copy holding it) is
    // left untouched: the game runs on an in-memory copy of its contents when they can be read,
    // nothing is saved, and Open returns false.
    static bool Open(const std::string& dbPath);
    static void Close();
    // True while a file-backed store is open (not after a failed Open).
    static bool IsOpen();
    // One line for the player while progress is not being saved; empty while it is.
    static std::string Notice();

    // A key holding another kind reads as absent for this one.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are durable against a crash already; this additionally syncs them to the disk so
    // they survive a power cut. Call at natural save points, not every frame.
    static void Save();

    // The whole store, keys sorted: ints as integers, floats as numbers, strings as strings,
    // int arrays as arrays of integers.
    static nlohmann::json Dump();
    // Writes each entry of an object shaped like Dump()'s, in one transaction. Entries of any
    // other shape are skipped with an error line.
    static void Load(const nlohmann::json& values);
};

}  // namespace engine
