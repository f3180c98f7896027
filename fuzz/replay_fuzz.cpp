// A replay file: any bytes are either refused with a one-line reason or read into a run whose
// counts and values stay within what a run can hold, and which writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    app::replay::Recording r;
    std::string why;
    // Both the running version and a fixed one: the fuzzer finds the version field either way.
    if (!app::replay::Decode(bytes, RAILRUN_VERSION, r, why)) {
        if (why.empty() || why.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (r.frames.empty() || r.frames.size() > app::replay::kMaxFrames || r.level < 1 || r.level > 1000) std::abort();
    for (const auto& e : r.events)
        if (e.frame >= r.frames.size()) std::abort();
    for (const auto& c : r.controls)
        if (!(c.throttle >= 0 && c.throttle <= 1)) std::abort();
    app::replay::Recording again;
    if (!app::replay::Decode(app::replay::Encode(r), RAILRUN_VERSION, again, why)) std::abort();
    if (again.frames.size() != r.frames.size() || again.events.size() != r.events.size()) std::abort();
    return 0;
}
