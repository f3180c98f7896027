#pragma once
// Writes records of the .NET remoting binary format ([MS-NRBF]): integers little-endian,
// strings as LengthPrefixedString (a 7-bits-per-byte length, then UTF-8).
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/services/nrbf_types.h"

namespace framework::nrbf {

class Writer {
public:
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    void Byte(std::uint8_t value);
    void Int32(std::int32_t value);
    void LengthPrefixedString(std::string_view text);

    // Format version 1.0.
    void SerializationHeader(std::int32_t rootId, std::int32_t headerId);
    void BinaryLibrary(std::int32_t libraryId, std::string_view libraryName);
    // ClassInfo, then MemberTypeInfo (every member a primitive), then the library id. The
    // member values follow as separate writes.
    void ClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                  const std::vector<Member>& members, std::int32_t libraryId);
    void Value(const PrimitiveValue& value);
    void MessageEnd();

private:
    std::vector<std::uint8_t> bytes_;
};

// A whole stream holding one object: header (root 1, no headers), library 2, the class
// record as object 1, its values, message end.
std::vector<std::uint8_t> WriteObject(const ClassObject& object);

}  // namespace framework::nrbf
