#pragma once
// The framework's own small record and its file "GameData.dat": one GameData object in the
// .NET remoting binary format. Its text form, {"isRated":false}, is what the game service's
// cloud copy holds and what the handler compares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct GameData {
    bool isRated = false;
    bool operator==(const GameData&) const = default;
};

inline constexpr const char* kGameDataClassName = "GameData";
// The library the file names as the one defining the class.
inline constexpr const char* kGameDataLibraryName = "RailRun.Framework";

// {"isRated":false}: one member per field, in declaration order, no blanks.
std::string ToText(const GameData& data);
// The text form read back. Nothing for text that is not a JSON object or whose "isRated" is
// not true/false; a missing field keeps its default.
std::optional<GameData> GameDataFromText(std::string_view text);

std::vector<std::uint8_t> EncodeGameDataFile(const GameData& data);

enum class GameDataFileStatus { Loaded, Missing, Unreadable };

struct GameDataFileRead {
    GameDataFileStatus status = GameDataFileStatus::Missing;
    GameData data;
    std::string error;  // why an unreadable file was refused
};

// A stream that is not one GameData object (another class, a member of the wrong type, any
// malformed record) is Unreadable. A missing "isRated" member keeps the default.
GameDataFileRead DecodeGameDataFile(const std::uint8_t* bytes, std::size_t size);
GameDataFileRead ReadGameDataFile(const std::string& path);
// Rewrites the whole file: written beside it and renamed over it, so a failed write leaves
// the previous file as it was. False (with a reason) when it could not be written.
bool WriteGameDataFile(const std::string& path, const GameData& data, std::string* error = nullptr);

}  // namespace framework
