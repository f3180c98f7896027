#include "framework/services/nrbf_reader.h"

#include <map>
#include <set>
#include <string_view>

namespace framework::nrbf {
namespace {

// Every string of a valid stream is well-formed UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = std::uint8_t(s[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = std::uint8_t(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t offset() const { return at_; }
    std::size_t left() const { return size_ - at_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at byte " + std::to_string(at_);
    }

    std::uint8_t Byte() {
        if (failed() || left() < 1) {
            Fail("stream ends inside a record");
            return 0;
        }
        return data_[at_++];
    }

    std::int32_t Int32() {
        if (failed() || left() < 4) {
            Fail("stream ends inside a record");
            return 0;
        }
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= std::uint32_t(data_[at_ + k]) << (8 * k);
        at_ += 4;
        return std::int32_t(u);
    }

    std::vector<std::uint8_t> Bytes(std::size_t n) {
        if (failed() || left() < n) {
            Fail("stream ends inside a value");
            return {};
        }
        std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }

    // LengthPrefixedString: 1 to 5 length bytes of 7 bits each; the fifth may use only its
    // low 3 bits, so the length stays below 2^31.
    std::string String() {
        std::uint32_t length = 0;
        for (int k = 0;; ++k) {
            const std::uint8_t b = Byte();
            if (failed()) return {};
            if (k == 4) {
                if (b & 0xF8) {
                    Fail("string length beyond 31 bits");
                    return {};
                }
                length |= std::uint32_t(b) << 28;
                break;
            }
            length |= std::uint32_t(b & 0x7F) << (7 * k);
            if (!(b & 0x80)) break;
        }
        if (length > left()) {
            Fail("string length " + std::to_string(length) + " past the end of the stream");
            return {};
        }
        std::string text(reinterpret_cast<const char*>(data_ + at_), length);
        if (!validUtf8(text)) {
            Fail("string is not UTF-8");
            return {};
        }
        at_ += length;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::string error_;
};

ReadResult refuse(const Cursor& c) {
    ReadResult r;
    r.error = c.error();
    return r;
}

}  // namespace

ReadResult ReadObject(const std::uint8_t* data, std::size_t size) {
    Cursor c(data, size);
    if (c.Byte() != std::uint8_t(RecordType::SerializedStreamHeader)) c.Fail("no serialization header");
    const std::int32_t rootId = c.Int32();
    c.Int32();  // header id: no headers are read
    const std::int32_t major = c.Int32();
    const std::int32_t minor = c.Int32();
    if (!c.failed() && (major != 1 || minor != 0)) c.Fail("format version " + std::to_string(major) + "." + std::to_string(minor));
    if (c.failed()) return refuse(c);

    std::map<std::int32_t, std::string> libraries;
    for (;;) {
        const std::uint8_t type = c.Byte();
        if (c.failed()) return refuse(c);
        if (type == std::uint8_t(RecordType::BinaryLibrary)) {
            const std::int32_t id = c.Int32();
            std::string name = c.String();
            if (c.failed()) return refuse(c);
            if (id <= 0 || !libraries.emplace(id, std::move(name)).second) {
                c.Fail("library id " + std::to_string(id) + " not positive or used twice");
                return refuse(c);
            }
            continue;
        }
        if (type != std::uint8_t(RecordType::ClassWithMembersAndTypes)) {
            c.Fail("record type " + std::to_string(type) + " where a class record belongs");
            return refuse(c);
        }
        break;
    }

    ReadResult result;
    ClassObject& object = result.object;
    const std::int32_t objectId = c.Int32();
    object.className = c.String();
    const std::int32_t count = c.Int32();
    if (c.failed()) return refuse(c);
    if (objectId != rootId) {
        c.Fail("class record " + std::to_string(objectId) + " is not the root " + std::to_string(rootId));
        return refuse(c);
    }
    // Every member needs at least a name byte, a type byte, an extra type byte and one value
    // byte, so a count beyond a quarter of what is left cannot be true.
    if (count < 0 || std::size_t(count) > c.left() / 4) {
        c.Fail("member count " + std::to_string(count) + " larger than the stream");
        return refuse(c);
    }
    object.members.resize(std::size_t(count));
    std::set<std::string> names;
    for (Member& m : object.members) {
        m.name = c.String();
        if (c.failed()) return refuse(c);
        if (!names.insert(m.name).second) {
            c.Fail("member \"" + m.name + "\" named twice");
            return refuse(c);
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (c.Byte() != std::uint8_t(BinaryType::Primitive) && !c.failed()) c.Fail("member that is not a primitive");
    }
    for (Member& m : object.members) {
        m.value.type = PrimitiveType(c.Byte());
        if (!c.failed() && FixedSize(m.value.type) == 0) c.Fail("primitive type without a fixed size");
    }
    const std::int32_t libraryId = c.Int32();
    if (c.failed()) return refuse(c);
    const auto library = libraries.find(libraryId);
    if (library == libraries.end()) {
        c.Fail("library " + std::to_string(libraryId) + " not defined before the class");
        return refuse(c);
    }
    object.libraryName = library->second;

    for (Member& m : object.members) {
        m.value.bytes = c.Bytes(std::size_t(FixedSize(m.value.type)));
        if (c.failed()) return refuse(c);
        if (m.value.type == PrimitiveType::Boolean && m.value.bytes[0] > 1) {
            c.Fail("Boolean member \"" + m.name + "\" is neither 0 nor 1");
            return refuse(c);
        }
    }
    if (c.Byte() != std::uint8_t(RecordType::MessageEnd) && !c.failed()) c.Fail("no message end after the object");
    if (!c.failed() && c.left() != 0) c.Fail("bytes after the message end");
    if (c.failed()) return refuse(c);
    result.ok = true;
    return result;
}

}  // namespace framework::nrbf
