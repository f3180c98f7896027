#include "framework/services/game_data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "framework/services/nrbf_reader.h"
#include "framework/services/nrbf_writer.h"

namespace framework {

std::string ToText(const GameData& data) { return std::string("{\"isRated\":") + (data.isRated ? "true" : "false") + "}"; }

std::optional<GameData> GameDataFromText(std::string_view text) {
    const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    GameData data;
    if (auto it = j.find("isRated"); it != j.end()) {
        if (!it->is_boolean()) return std::nullopt;
        data.isRated = it->get<bool>();
    }
    return data;
}

std::vector<std::uint8_t> EncodeGameDataFile(const GameData& data) {
    nrbf::ClassObject object;
    object.libraryName = kGameDataLibraryName;
    object.className = kGameDataClassName;
    object.members.push_back({"isRated", nrbf::PrimitiveValue::Boolean(data.isRated)});
    return nrbf::WriteObject(object);
}

GameDataFileRead DecodeGameDataFile(const std::uint8_t* bytes, std::size_t size) {
    GameDataFileRead read;
    read.status = GameDataFileStatus::Unreadable;
    const nrbf::ReadResult r = nrbf::ReadObject(bytes, size);
    if (!r.ok) {
        read.error = r.error;
        return read;
    }
    if (r.object.className != kGameDataClassName) {
        read.error = "the file holds a \"" + r.object.className + "\", not a GameData";
        return read;
    }
    if (const nrbf::Member* m = r.object.Find("isRated")) {
        if (m->value.type != nrbf::PrimitiveType::Boolean) {
            read.error = "isRated is not a Boolean";
            return read;
        }
        read.data.isRated = m->value.bytes[0] != 0;
    }
    read.status = GameDataFileStatus::Loaded;
    return read;
}

GameDataFileRead ReadGameDataFile(const std::string& path) {
    GameDataFileRead read;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return read;  // Missing
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read.status = GameDataFileStatus::Unreadable;
        read.error = "cannot open " + path;
        return read;
    }
    // The record is a few dozen bytes; anything far larger is not one.
    constexpr std::size_t kLimit = 1 << 20;
    std::vector<std::uint8_t> bytes;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kLimit) {
            read.status = GameDataFileStatus::Unreadable;
            read.error = path + " is too large to be the framework record";
            return read;
        }
    }
    return DecodeGameDataFile(bytes.data(), bytes.size());
}

bool WriteGameDataFile(const std::string& path, const GameData& data, std::string* error) {
    const std::vector<std::uint8_t> bytes = EncodeGameDataFile(data);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path + ": " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace framework
