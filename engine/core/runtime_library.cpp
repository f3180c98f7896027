#include "engine/core/runtime_library.h"

#include <dlfcn.h>

namespace engine {

bool RuntimeLibrary::Open(const char* file, std::string& why) {
    file_ = file;
    missing_.clear();
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return true;
    const char* e = dlerror();
    why = std::string("cannot load ") + file + ": " + (e ? e : "unknown error");
    return false;
}

void* RuntimeLibrary::symbol(const char* name) {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    if (!found) missing_ += (missing_.empty() ? "" : ", ") + std::string(name);
    return found;
}

bool RuntimeLibrary::Keep(std::string& why) {
    if (!handle_) return false;
    if (missing_.empty()) return true;
    why = file_ + " lacks " + missing_;
    dlclose(handle_);
    handle_ = nullptr;
    return false;
}

}  // namespace engine
