// The framework data file: any bytes are either one object, which written again reads back
// the same, or refused with a reason; nothing is read past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/services/game_data.h"
#include "framework/services/nrbf_reader.h"
#include "framework/services/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so the address sanitizer sees any read past it.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const framework::nrbf::ReadResult r = framework::nrbf::ReadObject(bytes.data(), bytes.size());
    if (!r.ok) {
        if (r.error.empty()) std::abort();
    } else {
        const std::vector<std::uint8_t> again = framework::nrbf::WriteObject(r.object);
        const framework::nrbf::ReadResult back = framework::nrbf::ReadObject(again.data(), again.size());
        if (!back.ok || !(back.object == r.object)) std::abort();
    }
    const framework::GameDataFileRead file = framework::DecodeGameDataFile(bytes.data(), bytes.size());
    if (file.status == framework::GameDataFileStatus::Loaded) {
        const std::vector<std::uint8_t> again = framework::EncodeGameDataFile(file.data);
        const framework::GameDataFileRead back = framework::DecodeGameDataFile(again.data(), again.size());
        if (back.status != framework::GameDataFileStatus::Loaded || !(back.data == file.data)) std::abort();
    }
    return 0;
}
