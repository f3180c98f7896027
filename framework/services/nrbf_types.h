#pragma once
// The pieces of the .NET remoting binary format ([MS-NRBF]) that the framework data file
// uses: record, member and primitive type numbers, and a primitive value kept as its
// little-endian bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace framework::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Bytes of a fixed-size primitive value; 0 for the types without a fixed size (Char, Decimal,
// String) and for Null and unknown numbers.
int FixedSize(PrimitiveType type);

struct PrimitiveValue {
    PrimitiveType type = PrimitiveType::Boolean;
    std::vector<std::uint8_t> bytes;  // little-endian, FixedSize(type) of them

    static PrimitiveValue Boolean(bool value);
    static PrimitiveValue Int32(std::int32_t value);
    bool operator==(const PrimitiveValue&) const = default;
};

struct Member {
    std::string name;
    PrimitiveValue value;
    bool operator==(const Member&) const = default;
};

// One object of a class whose members are all primitives: what the data file holds.
struct ClassObject {
    std::string libraryName;
    std::string className;
    std::vector<Member> members;  // in declaration order

    const Member* Find(const std::string& name) const;
    bool operator==(const ClassObject&) const = default;
};

}  // namespace framework::nrbf
