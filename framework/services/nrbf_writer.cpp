#include "framework/services/nrbf_writer.h"

namespace framework::nrbf {

int FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

PrimitiveValue PrimitiveValue::Boolean(bool value) { return {PrimitiveType::Boolean, {std::uint8_t(value ? 1 : 0)}}; }

PrimitiveValue PrimitiveValue::Int32(std::int32_t value) {
    const auto u = std::uint32_t(value);
    return {PrimitiveType::Int32,
            {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)}};
}

const Member* ClassObject::Find(const std::string& name) const {
    for (const Member& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

void Writer::Byte(std::uint8_t value) { bytes_.push_back(value); }

void Writer::Int32(std::int32_t value) {
    const auto u = std::uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(std::uint8_t(u >> shift));
}

void Writer::LengthPrefixedString(std::string_view text) {
    auto length = std::uint32_t(text.size());
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        bytes_.push_back(b);
    } while (length);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Writer::SerializationHeader(std::int32_t rootId, std::int32_t headerId) {
    Byte(std::uint8_t(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(headerId);
    Int32(1);  // major version
    Int32(0);  // minor version
}

void Writer::BinaryLibrary(std::int32_t libraryId, std::string_view libraryName) {
    Byte(std::uint8_t(RecordType::BinaryLibrary));
    Int32(libraryId);
    LengthPrefixedString(libraryName);
}

void Writer::ClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                      const std::vector<Member>& members, std::int32_t libraryId) {
    Byte(std::uint8_t(RecordType::ClassWithMembersAndTypes));
    Int32(objectId);
    LengthPrefixedString(className);
    Int32(std::int32_t(members.size()));
    for (const Member& m : members) LengthPrefixedString(m.name);
    for (size_t i = 0; i < members.size(); ++i) Byte(std::uint8_t(BinaryType::Primitive));
    for (const Member& m : members) Byte(std::uint8_t(m.value.type));
    Int32(libraryId);
}

void Writer::Value(const PrimitiveValue& value) { bytes_.insert(bytes_.end(), value.bytes.begin(), value.bytes.end()); }

void Writer::MessageEnd() { Byte(std::uint8_t(RecordType::MessageEnd)); }

std::vector<std::uint8_t> WriteObject(const ClassObject& object) {
    constexpr std::int32_t kRootId = 1, kLibraryId = 2;
    Writer w;
    w.SerializationHeader(kRootId, -1);
    w.BinaryLibrary(kLibraryId, object.libraryName);
    w.ClassWithMembersAndTypes(kRootId, object.className, object.members, kLibraryId);
    for (const Member& m : object.members) w.Value(m.value);
    w.MessageEnd();
    return w.bytes();
}

}  // namespace framework::nrbf
