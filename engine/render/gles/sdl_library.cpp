#include "engine/render/gles/sdl_library.h"

#include <mutex>

#include "engine/core/runtime_library.h"

namespace engine::sdl_detail {
namespace {

// The soname of SDL 2's interface.
constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

struct Opened {
    SdlLibrary lib;
    std::string why;
};

Opened& opened() {
    static Opened o;
    static std::once_flag once;
    std::call_once(once, [] { o.lib = SdlLibrary::Load(kSdlFile, o.why); });
    return o;
}

}  // namespace

bool SdlLibrary::complete() const {
    bool all = true;
#define RAILRUN_SDL_CHECK(name) all = all && name != nullptr;
    RAILRUN_SDL_FUNCTIONS(RAILRUN_SDL_CHECK)
#undef RAILRUN_SDL_CHECK
    return all;
}

SdlLibrary SdlLibrary::Load(const char* file, std::string& why) {
    SdlLibrary s;
    RuntimeLibrary lib;
    if (!lib.Open(file, why)) return s;
#define RAILRUN_SDL_FIND(name) lib.Find(s.name, "SDL_" #name);
    RAILRUN_SDL_FUNCTIONS(RAILRUN_SDL_FIND)
#undef RAILRUN_SDL_FIND
    // Kept open for the rest of the process: SDL's own clean-up runs at exit.
    return lib.Keep(why) ? s : SdlLibrary{};
}

bool OpenSdl(std::string& why) {
    Opened& o = opened();
    why = o.why;
    return o.lib.complete();
}

const SdlLibrary& Sdl() { return opened().lib; }

}  // namespace engine::sdl_detail
