// The framework data file against bytes worked out by hand from the published layout of the
// .NET remoting binary format: integers are 4 bytes little-endian, strings carry a 7-bit
// length prefix.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/services/game_data.h"
#include "framework/services/nrbf_reader.h"
#include "framework/services/nrbf_writer.h"

namespace framework {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ascii(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// GameData { isRated = <value> } as the file must hold it.
Bytes expectedFile(std::uint8_t isRated) {
    return concat({
        // SerializationHeaderRecord: type 0, RootId 1, HeaderId -1, MajorVersion 1, MinorVersion 0
        {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        // BinaryLibrary: type 12, LibraryId 2, LengthPrefixedString of 17 bytes
        {0x0C, 0x02, 0x00, 0x00, 0x00, 0x11},
        ascii("RailRun.Framework"),
        // ClassWithMembersAndTypes: type 5, ObjectId 1, class name of 8 bytes
        {0x05, 0x01, 0x00, 0x00, 0x00, 0x08},
        ascii("GameData"),
        // MemberCount 1, member name of 7 bytes
        {0x01, 0x00, 0x00, 0x00, 0x07},
        ascii("isRated"),
        // MemberTypeInfo: BinaryTypeEnum Primitive (0), then its PrimitiveTypeEnum Boolean (1)
        {0x00, 0x01},
        // LibraryId 2
        {0x02, 0x00, 0x00, 0x00},
        // the member value: a BOOLEAN, one byte
        {isRated},
        // MessageEnd: type 11
        {0x0B},
    });
}

TEST(NrbfFormat, GameDataFileIsTheHandWorkedBytes) {
    for (bool isRated : {false, true}) {
        SCOPED_TRACE(isRated);
        EXPECT_EQ(EncodeGameDataFile(GameData{isRated}), expectedFile(isRated ? 1 : 0));
        const Bytes bytes = expectedFile(isRated ? 1 : 0);
        const GameDataFileRead read = DecodeGameDataFile(bytes.data(), bytes.size());
        ASSERT_EQ(read.status, GameDataFileStatus::Loaded) << read.error;
        EXPECT_EQ(read.data.isRated, isRated);
    }
}

TEST(NrbfFormat, LengthPrefixUsesSevenBitsPerByte) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},  // 300 = 0b10_0101100
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        nrbf::Writer w;
        w.LengthPrefixedString(std::string(c.length, 'a'));
        ASSERT_EQ(w.bytes().size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(w.bytes().begin(), w.bytes().begin() + std::ptrdiff_t(c.prefix.size())), c.prefix);
    }
}

TEST(NrbfFormat, ObjectWithSeveralPrimitivesRoundTrips) {
    nrbf::ClassObject object;
    object.libraryName = "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    object.className = "Ns.Record";
    object.members = {{"flag", nrbf::PrimitiveValue::Boolean(true)},
                      {"count", nrbf::PrimitiveValue::Int32(-2)},
                      {"wide", {nrbf::PrimitiveType::Int64, {1, 2, 3, 4, 5, 6, 7, 8}}}};
    const Bytes bytes = nrbf::WriteObject(object);
    const nrbf::ReadResult r = nrbf::ReadObject(bytes.data(), bytes.size());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.object, object);
    EXPECT_EQ(r.object.Find("count")->value.bytes, (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
}

// Offsets into expectedFile(): header 0-16, library 17-39, class record from 40 (type), 41
// ObjectId, 45 name length, 54 MemberCount, 58 member name length, 66 BinaryTypeEnum, 67
// PrimitiveTypeEnum, 68 LibraryId, 72 the value, 73 MessageEnd.
TEST(NrbfFormat, MalformedStreamsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* error;
    };
    auto put32 = [](Bytes& b, size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + size_t(k)] = std::uint8_t(v >> (8 * k));
    };
    const std::vector<Case> cases = {
        {"empty", [](Bytes& b) { b.clear(); }, "ends inside a record"},
        {"header cut short", [](Bytes& b) { b.resize(9); }, "ends inside a record"},
        {"not a header", [](Bytes& b) { b[0] = 0x0C; }, "no serialization header"},
        {"version 2.0", [&](Bytes& b) { put32(b, 9, 2); }, "format version 2.0"},
        {"library cut inside its name", [](Bytes& b) { b.resize(30); }, "past the end"},
        {"library name length past the end", [](Bytes& b) { b[22] = 0x7F; }, "past the end"},
        {"length prefix of six bytes", [](Bytes& b) {
             b.resize(22);
             for (int k = 0; k < 5; ++k) b.push_back(0xFF);
             b.push_back(0x01);
         }, "beyond 31 bits"},
        {"library id 0", [&](Bytes& b) { put32(b, 18, 0); }, "not positive"},
        {"string record instead of the class", [](Bytes& b) { b[40] = 0x06; }, "record type 6"},
        {"class is not the root", [&](Bytes& b) { put32(b, 41, 7); }, "is not the root"},
        {"huge member count", [&](Bytes& b) { put32(b, 54, 0x7FFFFFFF); }, "larger than the stream"},
        {"negative member count", [&](Bytes& b) { put32(b, 54, 0xFFFFFFFF); }, "larger than the stream"},
        {"member that is a string", [](Bytes& b) { b[66] = 0x01; }, "not a primitive"},
        {"primitive type 4 (unused)", [](Bytes& b) { b[67] = 0x04; }, "without a fixed size"},
        {"unknown library", [&](Bytes& b) { put32(b, 68, 3); }, "not defined before the class"},
        {"value missing", [](Bytes& b) { b.resize(72); }, "ends inside a value"},
        {"Boolean of 2", [](Bytes& b) { b[72] = 2; }, "neither 0 nor 1"},
        {"no message end", [](Bytes& b) { b.pop_back(); }, "ends inside a record"},
        {"object null instead of the end", [](Bytes& b) { b[73] = 0x0A; }, "no message end"},
        {"bytes after the end", [](Bytes& b) { b.push_back(0x00); }, "after the message end"},
        {"name that is not UTF-8", [](Bytes& b) { b[59] = 0xC0; }, "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = expectedFile(0);
        c.spoil(bytes);
        const nrbf::ReadResult r = nrbf::ReadObject(bytes.data(), bytes.size());
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(NrbfFormat, DuplicateMemberNamesAreRefused) {
    nrbf::ClassObject object{"L", "GameData",
                             {{"isRated", nrbf::PrimitiveValue::Boolean(true)},
                              {"isRated", nrbf::PrimitiveValue::Boolean(false)}}};
    const Bytes bytes = nrbf::WriteObject(object);
    const nrbf::ReadResult r = nrbf::ReadObject(bytes.data(), bytes.size());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("named twice"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace framework
