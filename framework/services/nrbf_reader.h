#pragma once
// Reads a stream of the .NET remoting binary format ([MS-NRBF]) that holds one object of a
// class with primitive members: the header, any libraries, one ClassWithMembersAndTypes
// record as the root, its values and the message end. Anything else - a length past the end,
// another record type, a count larger than the bytes left, a bad string, bytes after the end -
// is refused with a reason, never read past.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/services/nrbf_types.h"

namespace framework::nrbf {

struct ReadResult {
    bool ok = false;
    ClassObject object;
    std::string error;  // why it was refused, with the byte offset
};

ReadResult ReadObject(const std::uint8_t* data, std::size_t size);

}  // namespace framework::nrbf
